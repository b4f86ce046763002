import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Renames the chat's customer. The field starts from the contact's own name, never from the title the
// chat shows (which may be a phone number or "Khách hàng"). "Lưu" (or Enter) hands the text on as typed: the
// chat's model normalises, checks and saves it, while the dialog stays open; it closes once the name is
// saved, and a refused or failed name shows in red under the field, the text still there to mend. (An alert
// that closes on "Lưu" and reports afterwards lost what was typed.)
Dialog {
    id: root
    objectName: "renameContactDialog"

    property string nameDraft
    // A save runs; "Lưu" waits for it.
    property bool saving: false
    property string error

    signal saveRequested(string name)

    // `contactName`: the contact's name, or null/undefined when it has none.
    function present(contactName) {
        nameDraft = contactName ? contactName : ""
        error = ""
        saving = false
        open()
    }
    function save() {
        if (saving)
            return
        saving = true
        root.saveRequested(root.nameDraft)
    }
    // The save's outcome: closes on success, else shows why.
    function finish(saved, message) {
        saving = false
        if (saved) {
            close()
            return
        }
        error = message
        // Back in the field, to mend the name and press Enter again.
        nameField.forceActiveFocus()
    }

    title: "Đổi tên khách hàng"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 40 : 360, 360)
    closePolicy: Popup.CloseOnEscape
    onOpened: nameField.forceActiveFocus()
    // Left while a save runs: the chat's error alert tells that save's failure.
    onClosed: saving = false

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Label {
            objectName: "renameMessage"
            text: "Tên mới hiển thị trong danh sách hội thoại và trang Khách hàng."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            Layout.fillWidth: true
        }
        TextField {
            id: nameField
            objectName: "nameField"
            placeholderText: "Tên khách hàng"
            text: root.nameDraft
            onTextEdited: root.nameDraft = text
            onAccepted: root.save()
            Accessible.name: "Tên khách hàng"
            Layout.fillWidth: true
        }
        Label {
            objectName: "renameError"
            visible: root.error !== ""
            text: root.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "#ff3b30"
            font.pixelSize: 13
            Layout.fillWidth: true
        }
    }

    footer: ConfirmButtons {
        cancelName: "renameCancel"
        actionName: "renameSave"
        actionText: "Lưu"
        closes: false
        actionEnabled: !root.saving
        onConfirmed: root.save()
    }
}
