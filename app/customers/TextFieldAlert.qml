import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A quick edit of one value: a title, one text field, an explanation and "Hủy" / "Lưu". "Lưu" is never
// disabled; the owner checks the text when `saved` arrives. `openWith` fills the field and shows it.
Dialog {
    id: alert

    property string heading
    property string message
    property string placeholder
    readonly property alias field: field

    signal saved(string text)

    function openWith(text) {
        field.text = text
        open()
        field.forceActiveFocus()
    }

    modal: true

    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 340, 340)
    closePolicy: Popup.CloseOnEscape

    header: Label {
        objectName: "alertTitle"
        text: alert.heading
        font.bold: true
        padding: 16
        bottomPadding: 0
    }
    ColumnLayout {
        width: parent.width
        spacing: 10
        Label {
            Layout.fillWidth: true
            text: alert.message
            wrapMode: Text.Wrap
            color: Theme.secondaryLabel
        }
        PlainTextField {
            id: field
            objectName: "alertField"
            Layout.fillWidth: true
            placeholder: alert.placeholder
            onAccepted: saveButton.clicked()
        }
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "alertCancel"
            text: "Hủy"
            flat: true
            onClicked: alert.close()
        }
        Button {
            id: saveButton
            objectName: "alertSave"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            text: "Lưu"
            highlighted: true
            onClicked: {
                const text = field.text
                alert.close()
                alert.saved(text)
            }
        }
    }
}
