import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet in which the user picks at most two extra lines shown under every order. Every accepted tap
// goes to the controller at once (the list behind updates and the choice is stored); a tap over the limit
// changes nothing but turns the bottom text orange.
Popup {
    id: sheet

    property OrdersScreenController controller
    // A third pick was refused since the last accepted tap.
    property bool limitHit: false
    readonly property int chosenCount: controller ? controller.listFields.length : 0

    objectName: "fieldsSheet"
    modal: true
    Overlay.modal: SheetDim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 420, 420)
    height: Math.min(parent ? parent.height - 32 : 600, 600)
    padding: 0

    onAboutToShow: limitHit = false

    function tap(fieldId) {
        sheet.limitHit = !sheet.controller.toggleField(fieldId)
    }

    background: Rectangle {
        radius: 12
        color: "white"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground }
            RowLayout {
                anchors.fill: parent
                Item { Layout.preferredWidth: 56 }
                Label {
                    text: "Hiển thị thêm"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "doneButton"
                    text: "Xong"
                    onClicked: sheet.close()
                }
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: sections.height
            clip: true

            Column {
                id: sections
                width: parent.width

                SectionHeader { text: "Trường có sẵn" }
                Repeater {
                    model: sheet.controller ? sheet.controller.menus.builtinFields : []
                    delegate: FieldRow {}
                }
                SectionHeader {
                    objectName: "customHeader"
                    visible: sheet.controller !== null && sheet.controller.menus.customFields.length > 0
                    text: "Trường tự định nghĩa của đơn hàng"
                }
                Repeater {
                    model: sheet.controller ? sheet.controller.menus.customFields : []
                    delegate: FieldRow {}
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footText.implicitHeight + 20
            color: Theme.barBackground

            Label {
                id: footText
                objectName: "limitText"
                anchors.fill: parent
                anchors.margins: 10
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Chọn tối đa 2 trường (đã chọn " + sheet.chosenCount + "). Hiện dưới mỗi đơn trong danh sách."
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: sheet.limitHit ? "orange" : Theme.secondaryLabel
            }
        }
    }

    component SectionHeader: Label {
        leftPadding: 16
        topPadding: 14
        bottomPadding: 6
        font.pixelSize: 13
        color: Theme.secondaryLabel
    }

    component FieldRow: AbstractButton {
        id: fieldRow

        required property var modelData
        readonly property int position: sheet.controller ? sheet.controller.listFields.indexOf(modelData.id) + 1 : 0

        objectName: "field_" + modelData.id
        width: parent ? parent.width : 0
        implicitHeight: 44
        Accessible.name: modelData.title
        onClicked: sheet.tap(modelData.id)

        Label {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: badge.left
            anchors.verticalCenter: parent.verticalCenter
            text: fieldRow.modelData.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Rectangle {
            id: badge
            objectName: "positionBadge"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: fieldRow.position > 0
            width: 22
            height: 22
            radius: 11
            color: Theme.blue

            Label {
                objectName: "positionText"
                anchors.centerIn: parent
                text: fieldRow.position
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            x: 16
            width: parent.width - 16
            height: 1
            color: "#e5e5ea"
        }
    }
}
