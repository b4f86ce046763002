import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The plain composer of the chat screen: the upload bar while attachments upload, the text field and the
// send button. Sends the trimmed draft with the mentions chosen for it and empties it once sent.
ColumnLayout {
    id: root

    required property var chat
    readonly property InternalChatViewModel model: chat.model

    spacing: 0

    UploadProgressBar {
        objectName: "uploadBar"
        Layout.fillWidth: true
        visible: root.model !== null && root.model.isUploading
        progress: root.model ? root.model.uploadProgress : 0
        label: "Đang gửi…"
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: row.implicitHeight + 16
        color: Theme.barBackground
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            ComposerField {
                id: field
                objectName: "composerField"
                Layout.fillWidth: true
                placeholder: "Nhắn tin…"
                text: root.chat.draft
                focused: root.chat.focused
                canSend: root.chat.draft.trim() !== ""
                onTextChanged: root.chat.draft = text
                onFocusedChanged: root.chat.focused = focused
                onSend: root.send()
            }
            Button {
                objectName: "sendButton"
                text: "Gửi"
                enabled: root.chat.draft.trim() !== "" && root.model !== null && !root.model.isSending
                onClicked: root.send()
            }
        }
    }

    function send() {
        if (!root.model || root.chat.draft.trim() === "")
            return
        root.model.beginSend(root.chat.draft, Object.keys(root.chat.pendingMentions))
        root.chat.draft = ""
        root.chat.pendingMentions = {}
    }
}
