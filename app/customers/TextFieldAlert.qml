import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A quick edit of one value: a title, one text field, an explanation and "Hủy" / "Lưu". The owner checks the
// text when `saved` arrives. `openWith` fills the field and shows it. With `waitsForSave` the alert stays open
// after "Lưu" (which then waits) until the owner calls finish(): a success closes it, a refusal shows in red
// under the field with the text still typed; else "Lưu" closes it at once and is never disabled.
Dialog {
    id: alert

    property string heading
    property string message
    property string placeholder
    property bool waitsForSave: false
    property bool saving: false
    property string error
    readonly property alias field: field

    signal saved(string text)

    function openWith(text) {
        field.text = text
        error = ""
        saving = false
        open()
        field.forceActiveFocus()
    }
    function save() {
        if (saving)
            return
        const text = field.text
        if (waitsForSave)
            saving = true
        else
            alert.close()
        alert.saved(text)
    }
    function finish(done, refusal) {
        saving = false
        if (done) {
            alert.close()
            return
        }
        error = refusal
        field.forceActiveFocus()
    }

    modal: true
    // Left while a save runs: the owner tells that save's outcome its own way.
    onClosed: saving = false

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
            onAccepted: alert.save()
        }
        Label {
            objectName: "alertError"
            Layout.fillWidth: true
            visible: alert.error !== ""
            text: alert.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#ff3b30"
            font.pixelSize: 13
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
            enabled: !alert.saving
            onClicked: alert.save()
        }
    }
}
