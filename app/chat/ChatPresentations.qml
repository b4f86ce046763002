import QtQuick
import Marovelle

// What the chat screen lays over itself: the tool sheet (one at a time) and the order sheet that edits an
// order, the rename dialog, the delete confirmation and the "Có lỗi" alert, each following the screen's
// view state. Every action that reaches the service starts the model's work and returns at once; the
// dialogs close before it is done, but for the rename, which waits for its save and shows its failure
// itself. The screen refreshes its messages itself when a sheet closes.
// Most chats are opened to read and answer: each dialog is made the first time it is needed, and kept from
// then on (a closing dialog finishes its exit as any other).
Item {
    id: root

    required property var chat
    readonly property ChatViewModel model: chat.model
    readonly property ConversationState conversation: chat.conversation

    readonly property alias host: host
    // Null until first needed. (Untyped: Qt 6.4's compiler of QML to C++ cannot cast a loaded item to a type
    // of this module.)
    readonly property var renameDialog: renameLoader.item
    readonly property var deleteDialog: deleteLoader.item
    readonly property var errorAlert: errorLoader.item

    ChatToolSheetHost {
        id: host
        conversationId: root.chat.conversationId
        session: root.chat.session
        customerId: root.conversation ? root.conversation.customerId : ""
        contactName: root.conversation ? root.conversation.contactName : ""
        contactPhone: root.conversation ? root.conversation.contactPhone : ""
        lastMessageId: root.model && root.chat.tool === "order" ? root.model.orderDraftSourceId() : ""
        // The answer replaces what was written, and the composer takes the focus; nothing is sent.
        onInsertText: text => {
            root.chat.draft = text
            root.chat.tool = ""
            root.chat.composerFocused = true
        }
        // Sent as the composer sends: trimmed, and quoting the message of the reply bar.
        onSendText: text => {
            root.chat.tool = ""
            if (root.model)
                root.model.startSend(text)
        }
        onToolChanged: if (root.chat.tool !== tool) root.chat.tool = tool
        onEditOrderIdChanged: if (root.chat.editOrderId !== editOrderId) root.chat.editOrderId = editOrderId
    }
    Binding { target: host; property: "tool"; value: root.chat.tool }
    Binding { target: host; property: "editOrderId"; value: root.chat.editOrderId }

    Loader {
        id: renameLoader
        active: false
        sourceComponent: RenameContactDialog {
            onNameDraftChanged: root.chat.nameDraft = nameDraft
            onClosed: root.chat.showRename = false
            onSaveRequested: name => { if (root.conversation) root.conversation.startRename(name) }
        }
    }

    Loader {
        id: deleteLoader
        active: false
        sourceComponent: DeleteMessageDialog {
            onClosed: root.chat.confirmDeleteId = ""
            onDeleteConfirmed: id => { if (root.model) root.model.startDelete(id) }
        }
    }

    Loader {
        id: errorLoader
        // From the first error on.
        active: false
        sourceComponent: ChatErrorAlert {
            message: root.model && !root.renameWaits ? root.model.errorMessage : ""
            onDismissed: if (root.model) root.model.dismissError()
        }
    }

    // The rename dialog waiting for its save tells that save's failure itself.
    readonly property bool renameWaits: root.renameDialog !== null && root.renameDialog.opened && root.renameDialog.saving

    function showError() {
        if (root.model && root.model.errorMessage !== "" && !root.renameWaits)
            errorLoader.active = true
    }
    Component.onCompleted: showError()

    Connections {
        target: root.chat
        function onShowRenameChanged() {
            if (!root.chat.showRename)
                return
            renameLoader.active = true
            root.renameDialog.present(root.chat.nameDraft)
        }
        function onConfirmDeleteIdChanged() {
            if (root.chat.confirmDeleteId === "")
                return
            deleteLoader.active = true
            root.deleteDialog.present(root.chat.confirmDeleteId)
        }
    }

    Connections {
        target: root.model
        function onErrorMessageChanged() { root.showError() }
    }
    Connections {
        target: root.conversation
        // A saved name shows in the inbox row at once, as the service saved it, and in the customers list for
        // the customer the conversation is linked to, whom the service renames with it.
        function onRenamed(saved) {
            if (root.renameWaits) {
                const message = saved ? "" : root.model.errorMessage
                // Taken over by the dialog: the "Có lỗi" alert does not tell it again.
                if (!saved)
                    root.model.dismissError()
                root.renameDialog.finish(saved, message)
            }
            if (!saved)
                return
            if (root.chat.inbox)
                root.chat.inbox.applyContactName(root.chat.conversationId, root.conversation.contactName)
            if (root.conversation.customerId !== "")
                CustomerNames.renamed(root.conversation.customerId, root.conversation.contactName)
        }
    }
}
