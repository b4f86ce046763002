import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Renames the chat's customer. The field starts from the contact's own name, never from the title the
// chat shows (which may be a phone number or "Khách hàng"). "Lưu" hands the text on as typed: the chat's
// model normalises and checks it, and a refused name comes back through the chat's error alert.
Dialog {
    id: root
    objectName: "renameContactDialog"

    property string nameDraft

    signal saveRequested(string name)

    // `contactName`: the contact's name, or null/undefined when it has none.
    function present(contactName) {
        nameDraft = contactName ? contactName : ""
        open()
    }

    title: "Đổi tên khách hàng"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 40 : 360, 360)
    closePolicy: Popup.CloseOnEscape
    onOpened: nameField.forceActiveFocus()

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
            Accessible.name: "Tên khách hàng"
            Layout.fillWidth: true
        }
    }

    footer: ConfirmButtons {
        cancelName: "renameCancel"
        actionName: "renameSave"
        actionText: "Lưu"
    }
    onAccepted: root.saveRequested(root.nameDraft)
}
