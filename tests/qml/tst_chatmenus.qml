import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The chat screen's tools, status menu, rename, deletion and error alert, wired to its model and the inbox,
// over a real session on the fake service.
Item {
    id: root
    width: 900
    height: 700

    ShellHarness { id: harness }

    Component {
        id: chatComponent
        CustomerChatView {
            anchors.fill: parent
            session: harness.session
            conversationId: "c-1"
        }
    }
    Component {
        id: inboxComponent
        InboxView {
            anchors.fill: parent
            session: harness.session
            workspaceId: harness.session ? harness.session.workspaceId : ""
            regular: true
        }
    }

    TestCase {
        name: "ChatMenus"
        when: windowShown

        readonly property int replyTimeout: 30000
        readonly property string answerText: "  Dạ còn bánh kem dâu ạ "

        function message(id, minutes, fields) {
            const at = TestSupport.minutesAgo(minutes)
            const m = { id: id, conversation_id: "c-1", sender_type: "contact", content: "Tin " + id,
                        message_type: "text", created_at: at }
            for (const key in fields)
                m[key] = fields[key]
            return m
        }

        function init() {
            harness.make(true)
            harness.serveMessages("c-1", JSON.stringify([message("m-2", 4), message("m-1", 5)]), 2)
            harness.serveAssistant(JSON.stringify([{ id: "ch-a", name: "Sổ tay", type: "notebooklm" }]),
                                   JSON.stringify({ status: "done", answer: answerText, ms: 900 }))
        }

        function openChat() {
            verify(harness.signIn())
            const chat = createTemporaryObject(chatComponent, root)
            tryCompare(chat.list, "count", 3, replyTimeout)
            return chat
        }

        // The chat beside the inbox, for a conversation the inbox lists.
        function openFromInbox(conversation) {
            const row = { id: "c-1", status: "pending", channel_type: "zalo", last_message: "x",
                          last_message_type: "text", last_message_at: new Date().toISOString() }
            for (const key in conversation)
                row[key] = conversation[key]
            harness.serveConversations(JSON.stringify([row]), 1)
            verify(harness.signIn())
            const inbox = createTemporaryObject(inboxComponent, root)
            tryVerify(() => inbox.controller.model.conversations.rowCount() === 1, replyTimeout)
            inbox.controller.open("c-1")
            tryVerify(() => findChild(inbox, "chatView") !== null)
            const chat = findChild(inbox, "chatView")
            tryCompare(chat.list, "count", 3, replyTimeout)
            return { inbox: inbox, chat: chat }
        }

        function presentations(chat) {
            const loader = findChild(chat, "presentations")
            tryVerify(() => loader.item !== null)
            return loader.item
        }

        function openMenu(button) {
            verify(button)
            tryVerify(() => button.enabled, replyTimeout)
            mouseClick(button)
            tryCompare(button.menu, "opened", true)
            // The menu lays its items out after it opens: click an item only once it stands where it is drawn.
            waitForItemPolished(button.menu.contentItem)
            return button.menu
        }

        // Asks the assistant for the suggested reply and returns the answer's bubble.
        function answerFromAssistant(chat) {
            const menu = openMenu(findChild(chat, "toolsButton"))
            mouseClick(findChild(menu.contentItem, "tool_assistant"))
            compare(chat.tool, "assistant")
            const host = presentations(chat).host
            tryVerify(() => host.toolSheet !== null && host.toolSheet.opened)
            const sheet = host.toolSheet
            tryCompare(sheet.model, "channelsLoaded", true, replyTimeout)
            mouseClick(findChild(sheet.contentItem, "quickAction"))
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
            const column = findChild(sheet.contentItem, "thread").contentItem.children[0]
            let last = null
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName.startsWith("bubble_"))
                    last = column.children[i]
            }
            tryVerify(() => findChild(last, "answerText").text === answerText)
            return last
        }

        function test_insertReplacesTheDraftClosesAndFocuses() {
            const chat = openChat()
            chat.draft = "nửa chừng"
            chat.composerFocused = false
            const refreshes = harness.requestCount("GET", "/api/conversations/c-1/messages")
            const answer = answerFromAssistant(chat)
            mouseClick(findChild(answer, "insertButton"))
            compare(chat.draft, answerText, "the whole answer, in place of the half-written text")
            compare(chat.tool, "")
            verify(chat.composerFocused)
            tryVerify(() => presentations(chat).host.toolSheet === null)
            tryVerify(() => harness.requestCount("GET", "/api/conversations/c-1/messages") >= refreshes + 1, replyTimeout,
                      "one refresh for the closed sheet")
        }

        function test_sendQuotesTheMessageOfTheReplyBar() {
            const chat = openChat()
            chat.model.replyTo("m-1")
            verify(chat.composer.replying)
            const sends = harness.requestCount("POST", "/api/conversations/*/messages")
            const answer = answerFromAssistant(chat)
            mouseClick(findChild(answer, "sendButton"))
            compare(chat.tool, "")
            tryCompare(chat.composer, "replying", false)
            tryVerify(() => harness.requestCount("POST", "/api/conversations/*/messages") === sends + 1, replyTimeout)
            const body = JSON.parse(harness.lastBody("POST", "/api/conversations/*/messages"))
            compare(body.content, "Dạ còn bánh kem dâu ạ", "trimmed as the composer's send")
            compare(body.reply_to_message_id, "m-1")
        }

        function test_statusMenuMarksTheStatusAndSendsItAgain() {
            // The loops wait for a wake-up that never comes: only the status change itself reaches the row.
            harness.useHub()
            const opened = openFromInbox({ contact_name: "Chị Hoa" })
            const chat = opened.chat
            // The inbox line's drawing, as its row's content.
            const icon = findChild(opened.inbox, "row-c-1").contentItem
            compare(icon.markSymbol, "clock.fill")
            const button = findChild(chat, "statusMenuButton")
            let menu = openMenu(button)
            compare(findChild(menu.contentItem, "status_pending").symbol, "checkmark")
            compare(findChild(menu.contentItem, "status_open").symbol, "")
            mouseClick(findChild(menu.contentItem, "status_resolved"))
            tryVerify(() => harness.requestCount("PATCH", "/api/conversations/c-1/status") === 1, replyTimeout)
            compare(harness.lastBody("PATCH", "/api/conversations/c-1/status"), JSON.stringify({ status: "resolved" }))
            tryCompare(chat.controller.conversation, "status", "resolved", replyTimeout)
            tryCompare(icon, "markSymbol", "checkmark.circle.fill", replyTimeout, "the inbox row follows at once")
            menu = openMenu(button)
            compare(findChild(menu.contentItem, "status_resolved").symbol, "checkmark")
            compare(findChild(menu.contentItem, "status_pending").symbol, "")
            mouseClick(findChild(menu.contentItem, "status_resolved"))
            tryVerify(() => harness.requestCount("PATCH", "/api/conversations/c-1/status") === 2, replyTimeout)
        }

        function test_aSentMessageBecomesTheRowsPreviewAtOnce() {
            harness.useHub()
            harness.failSends(0)
            const opened = openFromInbox({ contact_name: "Chị Hoa", last_message: "Tin cũ",
                                           last_message_at: TestSupport.minutesAgo(1) })
            const row = findChild(opened.inbox, "row-c-1").contentItem
            compare(row.preview, "Tin cũ")
            const field = findChild(opened.chat, "composerField")
            mouseClick(field)
            for (const c of "Da con banh a")
                keyClick(c === " " ? Qt.Key_Space : c)
            keyClick(Qt.Key_Return)
            tryVerify(() => harness.requestCount("POST", "/api/conversations/c-1/messages") === 1, replyTimeout)
            tryCompare(row, "preview", "Da con banh a", replyTimeout, "without the inbox refreshing")
        }

        function test_statusMenuNeedsInboxReply() {
            harness.grant("ws-team", ["inbox:view"])
            verify(harness.signIn())
            verify(harness.select("ws-team"))
            const chat = createTemporaryObject(chatComponent, root)
            tryCompare(chat.list, "count", 3, replyTimeout)
            const button = findChild(chat, "statusMenuButton")
            verify(button)
            verify(!button.enabled)
        }

        function test_renamePrefilledAndSavedNormalisedIntoTheInboxRow_data() {
            return [
                { tag: "a named contact", conversation: { contact_name: "Chị Hoa" }, field: "Chị Hoa" },
                { tag: "a phone-only contact", conversation: { contact_phone: "0909123456" }, field: "" },
            ]
        }

        function test_renamePrefilledAndSavedNormalisedIntoTheInboxRow(data) {
            const opened = openFromInbox(data.conversation)
            const chat = opened.chat
            const menu = openMenu(findChild(chat, "statusMenuButton"))
            mouseClick(findChild(menu.contentItem, "renameItem"))
            const dialog = presentations(chat).renameDialog
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "nameField").text, data.field)
            verify(chat.showRename)
            dialog.nameDraft = "  Trần   Thị  Hoa "
            // The service keeps the requests of earlier tests.
            const patches = harness.requestCount("PATCH", "/api/conversations/c-1/contact-name")
            mouseClick(findChild(dialog.footer, "renameSave"))
            tryCompare(dialog, "visible", false)
            verify(!chat.showRename)
            tryVerify(() => harness.requestCount("PATCH", "/api/conversations/c-1/contact-name") === patches + 1, replyTimeout)
            compare(harness.lastBody("PATCH", "/api/conversations/c-1/contact-name"), JSON.stringify({ name: "Trần Thị Hoa" }))
            const row = findChild(opened.inbox, "row-c-1").contentItem
            tryVerify(() => row.title === "Trần Thị Hoa", replyTimeout, "the inbox row at once")
            compare(findChild(chat, "chatTitle").text, "Trần Thị Hoa")
        }

        // A refused or failed name shows in the dialog, which stays open with what was typed; the next try
        // that the service takes closes it. No "Có lỗi" alert tells it again.
        function test_aRefusedNameShowsInTheDialogThatKeepsTheText_data() {
            return [
                { tag: "refused here", typed: "   ", status: 0, error: "Tên không được để trống và tối đa 100 ký tự",
                  patches: 0 },
                { tag: "refused by the service", typed: "Hoa", status: 400, error: "Tên không được để trống",
                  patches: 1 },
            ]
        }
        function test_aRefusedNameShowsInTheDialogThatKeepsTheText(data) {
            if (data.status)
                harness.serve("PATCH", "/api/conversations/c-1/contact-name", data.status,
                              JSON.stringify({ message: data.error }))
            const chat = openChat()
            const patches = harness.requestCount("PATCH", "/api/conversations/c-1/contact-name")
            chat.nameDraft = ""
            chat.showRename = true
            const shown = presentations(chat)
            const dialog = shown.renameDialog
            tryCompare(dialog, "opened", true)
            const field = findChild(dialog.contentItem, "nameField")
            tryVerify(() => field.activeFocus)
            for (const c of data.typed)
                keyClick(c === " " ? Qt.Key_Space : c)
            keyClick(Qt.Key_Return)
            const error = findChild(dialog.contentItem, "renameError")
            tryCompare(error, "text", data.error, replyTimeout)
            verify(error.visible)
            verify(dialog.opened, "still open")
            compare(field.text, data.typed, "with what was typed")
            compare(harness.requestCount("PATCH", "/api/conversations/c-1/contact-name"), patches + data.patches)
            compare(shown.errorAlert, null, "no alert besides")
            compare(chat.model.errorMessage, "")

            harness.serve("PATCH", "/api/conversations/c-1/contact-name", 200, JSON.stringify({ contact_name: "Chị Hoa" }))
            field.selectAll()
            for (const c of "Chi Hoa")
                keyClick(c === " " ? Qt.Key_Space : c)
            mouseClick(findChild(dialog.footer, "renameSave"))
            tryCompare(dialog, "visible", false, replyTimeout)
            verify(!chat.showRename)
            tryCompare(chat.controller.conversation, "contactName", "Chị Hoa", replyTimeout)
            compare(shown.errorAlert, null)
        }

        function test_deleteAsksFirstAndRemovesOnOurSideOnly() {
            const chat = openChat()
            // A chat opened to read makes none of its dialogs.
            const shown = presentations(chat)
            compare(shown.deleteDialog, null)
            compare(shown.renameDialog, null)
            compare(shown.errorAlert, null)
            chat.confirmDeleteId = "m-2"
            const dialog = presentations(chat).deleteDialog
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "deleteMessage").text, "Tin nhắn chỉ bị ẩn trên Marovelle, khách hàng vẫn thấy.")
            mouseClick(findChild(dialog.footer, "deleteCancel"))
            tryCompare(chat, "confirmDeleteId", "")
            compare(harness.requestCount("DELETE", "/api/conversations/c-1/messages/*"), 0)

            chat.confirmDeleteId = "m-2"
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "deleteConfirm"))
            tryCompare(chat, "confirmDeleteId", "")
            tryVerify(() => harness.requestCount("DELETE", "/api/conversations/c-1/messages/m-2") === 1, replyTimeout)
            tryCompare(chat.list, "count", 2, replyTimeout)
        }
    }
}
