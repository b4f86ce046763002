import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// "Thông tin khác": the workspace's custom fields for one customer, as editors that save themselves when the
// member may manage contacts, else as plain rows of the filled fields only. Save failures go to the model's
// error message, which the detail screen shows.
ColumnLayout {
    id: section

    property CustomerFieldsViewModel model
    property CustomerFieldListModel rows
    property bool canEdit: false

    signal add()

    spacing: 6

    Label {
        text: "Thông tin khác"
        font.pixelSize: 13
        color: Theme.secondaryLabel
        Layout.leftMargin: 12
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 16
        radius: 10
        color: "white"

        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            Label {
                objectName: "noFields"
                visible: section.rows !== null && section.rows.count === 0 && section.model !== null && section.model.loaded
                text: "Chưa có trường thông tin nào"
                color: Theme.secondaryLabel
            }
            Column {
                objectName: "fieldRows"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: section.rows
                    delegate: Loader {
                        id: entry
                        required property string fieldId
                        required property string name
                        required property string type
                        required property var options
                        required property bool hasValue
                        required property bool filled
                        required property string display
                        required property bool flag
                        required property var date
                        width: parent ? parent.width : 0
                        active: section.canEdit || filled
                        visible: active
                        sourceComponent: section.canEdit ? editor : readOnly

                        Component {
                            id: editor
                            FieldEditRow {
                                fieldId: entry.fieldId
                                name: entry.name
                                type: entry.type
                                options: entry.options
                                hasValue: entry.hasValue
                                display: entry.display
                                flag: entry.flag
                                date: entry.date
                                rows: section.rows
                                fields: section.model
                            }
                        }
                        Component {
                            id: readOnly
                            RowLayout {
                                objectName: "readOnly-" + entry.fieldId
                                spacing: 12
                                Label { text: entry.name; textFormat: Text.PlainText }
                                Label {
                                    objectName: "value"
                                    Layout.fillWidth: true
                                    text: entry.display
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignRight
                                    color: Theme.secondaryLabel
                                }
                            }
                        }
                    }
                }
            }
            SymbolButton {
                objectName: "addFieldButton"
                visible: section.canEdit
                text: "Thêm trường"
                symbol: "plus.circle"
                onClicked: section.add()
            }
        }
    }
}
