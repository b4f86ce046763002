import QtQuick
import Marovelle

// The bottom of a customer chat: the upload bar while a photo uploads, the reply bar while a message is
// quoted, and the input row with the tools slot first; for a member who may only read, the notice. The text
// and the focus are the chat screen's; sending is the controller's, and the draft empties for good at once
// (a failed message retries from its bubble).
ComposerFrame {
    id: root

    // The chat's tools menu goes in as `leading`.
    required property ChatController controller

    canSend: root.controller.canSend(draft)
    canReply: controller.canReply
    uploading: controller.model !== null && controller.model.sending.isUploading
    uploadProgress: controller.model ? controller.model.sending.uploadProgress : 0
    uploadLabel: "Đang gửi ảnh…"
    replying: controller.reply.replying
    replyTitle: controller.reply.title
    replyPreview: controller.reply.preview

    onTyped: text => root.draft = text
    onFocusMoved: hasFocus => root.focused = hasFocus
    onSendRequested: {
        const text = draft
        if (!root.controller.canSend(text))
            return
        root.draft = ""
        root.focused = true
        root.controller.sendDraft(text)
    }
    onReplyCancelled: root.controller.model.cancelReply()
    onPhotosPicked: files => root.controller.sendPhoto(files[0])
}
