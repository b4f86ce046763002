import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The search row of a list: the field on a capsule with its clear button, and the "Tìm" button. It keeps
// no text of its own: `text` comes from the list's view model and every edit goes back through `edited`.
// Submitting (Return or "Tìm") and clearing take the keyboard away.
RowLayout {
    id: root

    property string text
    property string placeholder
    // The search button's name for screen readers.
    property string buttonName: "Tìm"
    readonly property alias field: field

    signal edited(string text)
    signal submitted()

    spacing: 8

    onTextChanged: if (field.text !== root.text) field.text = root.text

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 40
        radius: height / 2
        color: Theme.chatOther

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            SymbolIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                name: "magnifyingglass"
                color: Theme.secondaryLabel
            }
            PlainTextField {
                id: field
                objectName: "searchField"
                Layout.fillWidth: true
                placeholder: root.placeholder
                background: null
                leftPadding: 0
                rightPadding: 0
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: root.edited(text)
                onAccepted: {
                    focus = false
                    root.submitted()
                }
            }
            AbstractButton {
                objectName: "clearButton"
                visible: root.text !== ""
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                Accessible.name: "Xóa tìm kiếm"
                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    color: Theme.secondaryLabel
                }
                onClicked: {
                    field.text = ""
                    root.edited("")
                    field.focus = false
                }
            }
        }
    }

    Button {
        objectName: "searchButton"
        text: "Tìm"
        Accessible.name: root.buttonName
        highlighted: true
        font.pixelSize: 16
        font.weight: Font.DemiBold
        onClicked: {
            field.focus = false
            root.submitted()
        }
    }
}
