import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport
import "readingplace.js" as Place

// The chat screen over a real session on the fake service: the read-only notice, sending with its pending,
// failed and reply states, the photo upload bar, paging, scrolling, the jump button, group sender names and
// the picture viewer.
Item {
    id: root
    width: 900
    height: 640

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
        id: mainComponent
        MainView { anchors.fill: parent; session: harness.session }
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
        name: "Chat"
        when: windowShown

        function message(id, minutes, fields) {
            const at = TestSupport.minutesAgo(minutes)
            const m = { id: id, conversation_id: "c-1", sender_type: "contact", content: "Tin " + id,
                        message_type: "text", created_at: at }
            for (const key in fields)
                m[key] = fields[key]
            return m
        }
        // Newest first, as the service sends them.
        function serve(list, total) {
            harness.serveMessages("c-1", JSON.stringify(list), total === undefined ? list.length : total)
        }
        function init() {
            harness.make(true)
        }
        function open(list, total) {
            serve(list, total)
            verify(harness.signIn())
            const chat = createTemporaryObject(chatComponent, root)
            verify(chat)
            tryCompare(chat.list, "count", list.length === 0 ? 0 : list.length + 1)
            return chat
        }
        function bubble(chat, id) {
            tryVerify(() => findChild(chat.list, "message-" + id) !== null)
            return findChild(chat.list, "message-" + id)
        }
        function type(chat, text) {
            chat.draft = text
        }

        function test_readOnlyMemberSeesTheNoticeAndNoActions() {
            harness.grant("ws-team", ["inbox:view"])
            serve([message("m-1", 5)])
            verify(harness.signIn())
            verify(harness.select("ws-team"))
            const chat = createTemporaryObject(chatComponent, root)
            tryCompare(chat.list, "count", 2)
            const notice = findChild(chat, "readOnlyNotice")
            tryVerify(() => notice.visible)
            compare(notice.text, "Bạn chỉ có quyền xem hội thoại này")
            verify(!findChild(chat, "inputRow").visible)
            compare(bubble(chat, "m-1").message.menuActions, ["copy", "delete"])
        }

        function test_blankTextKeepsSendDisabled() {
            const chat = open([message("m-1", 5)])
            const send = findChild(chat, "sendButton")
            verify(!send.enabled)
            type(chat, "  \n  ")
            verify(!send.enabled)
            type(chat, " Dạ ")
            verify(send.enabled)
        }

        function test_sendEmptiesAndFocusesAtOnceWithAPendingCopyOnlyMessage() {
            const chat = open([message("m-1", 5)])
            harness.holdSends()
            type(chat, "  Dạ có ạ \n")
            mouseClick(findChild(chat, "sendButton"))
            compare(chat.draft, "")
            verify(chat.composerFocused)
            tryCompare(chat.list, "count", 3)
            const pending = bubble(chat, chat.controller.newestMessageId)
            compare(pending.message.isPending, true)
            compare(findChild(pending, "bubble").opacity, 0.6)
            compare(pending.message.menuActions, ["copy"])
            compare(pending.message.bodyText, "Dạ có ạ")
            harness.releaseSends()
            tryVerify(() => findChild(chat.list, "message-m-sent") !== null)
        }

        function test_replyBarAndCancelKeepTheText() {
            const chat = open([message("m-1", 5, { metadata: { sender_name: "Chị Hoa" } })])
            type(chat, "Đang soạn")
            bubble(chat, "m-1").replyRequested()
            const bar = findChild(chat, "replyBar")
            tryVerify(() => bar.visible)
            compare(findChild(chat, "replyTitle").text, "Đang trả lời Chị Hoa")
            compare(findChild(chat, "replyPreview").text, "Tin m-1")
            const cancel = findChild(chat, "cancelReply")
            // Once the grown composer is laid out inside the screen.
            tryVerify(() => { const p = cancel.mapToItem(chat, 0, 0); return p.y > 0 && p.y + cancel.height <= chat.height })
            mouseClick(cancel)
            tryVerify(() => !bar.visible)
            compare(chat.draft, "Đang soạn")
        }

        function test_photoSendKeepsTheReplyBarAndShowsProgress() {
            const chat = open([message("m-1", 5)])
            bubble(chat, "m-1").replyRequested()
            harness.holdUploads()
            chat.model.startSendImage("not a picture", "photo-1714550400.jpg", "image/jpeg")
            const bar = findChild(chat, "uploadBar")
            tryVerify(() => bar.visible)
            verify(/^Đang gửi ảnh… \d+%$/.test(findChild(bar, "uploadLabel").text))
            verify(findChild(chat, "replyBar").visible)
            harness.releaseUploads()
            tryVerify(() => !bar.visible)
            verify(findChild(chat, "replyBar").visible)
        }

        function test_failedSendShowsRetryAndResends() {
            const chat = open([message("m-1", 5)])
            harness.failSends(500)
            type(chat, "Gửi thử")
            mouseClick(findChild(chat, "sendButton"))
            tryVerify(() => findChild(chat.list, "retryButton") !== null)
            const retry = findChild(chat.list, "retryButton")
            compare(retry.Accessible.name, "Gửi lỗi — chạm để gửi lại")
            const sends = harness.requestCount("POST", "/api/conversations/*/messages")
            chat.model.dismissError()
            mouseClick(retry)
            tryVerify(() => harness.requestCount("POST", "/api/conversations/*/messages") === sends + 1)
        }

        function test_loadOlderOnlyWithOlderPages_data() {
            return [{ tag: "one page", total: 2, shown: false }, { tag: "older pages", total: 60, shown: true }]
        }

        function test_loadOlderOnlyWithOlderPages(data) {
            const chat = open([message("m-2", 4), message("m-1", 5)], data.total)
            tryCompare(findChild(chat.list.headerItem, "loadOlder"), "visible", data.shown)
        }

        function test_newMessageScrollsDownAndTheJumpButtonFollows160() {
            const list = []
            for (let i = 0; i < 40; ++i)
                list.push(message("m-" + i, 40 - i, { sender_type: i % 2 ? "agent" : "contact" }))
            list.reverse()
            const chat = open(list)
            const view = chat.list
            tryVerify(() => view.atYEnd)
            const jump = findChild(chat, "jumpToNewest")
            const button = jump.parent
            tryVerify(() => view.itemAtIndex(view.count - 1) !== null)
            const anchor = view.footerItem
            view.contentY = anchor.y + anchor.height - view.height - 160
            tryVerify(() => !button.shown)
            view.contentY = anchor.y + anchor.height - view.height - 161
            tryVerify(() => button.shown)

            view.contentY = view.originY
            harness.serveMessages("c-1", JSON.stringify([message("m-new", 0)].concat(list)), 41)
            chat.controller.refreshOnce()
            tryVerify(() => chat.controller.newestMessageId === "m-new")
            tryVerify(() => view.atYEnd)
        }

        function test_anOlderPageKeepsTheReadersPlace_data() {
            return [{ tag: "at the top", row: 0 }, { tag: "some rows down", row: 7 }]
        }
        // Scrolled up, the member loads the older page: the row they were reading stays where it was on screen.
        function test_anOlderPageKeepsTheReadersPlace(data) {
            const pages = [[], []]
            for (let i = 0; i < 80; ++i)
                pages[i < 40 ? 0 : 1].push(message("m-" + i, 2 * i + 2, { sender_type: i % 3 ? "agent" : "contact" }))
            harness.serveMessagePages("c-1", pages.map(page => JSON.stringify(page)), 80)
            verify(harness.signIn())
            const chat = createTemporaryObject(chatComponent, root)
            const view = chat.list
            tryVerify(() => view.count > 40)
            tryVerify(() => view.atYEnd)
            tryCompare(chat.model, "hasOlder", true)
            verify(TestSupport.nextFrame(view))
            chat.followsEnd = false
            view.positionViewAtIndex(data.row, ListView.Beginning)
            view.contentY += 10
            verify(TestSupport.nextFrame(view))
            const isMessage = item => item.kind === "message"
            const before = Place.firstOnScreen(view, isMessage)
            verify(before !== null)
            const count = view.count

            findChild(view.headerItem, "loadOlder").clicked()
            tryVerify(() => view.count >= count + 40)
            waitForItemPolished(view)
            verify(TestSupport.nextFrame(view))
            const kept = Place.rowOf(view, before.id, isMessage)
            verify(kept !== null, "the row read before is still made")
            fuzzyCompare(kept.mapToItem(view, 0, 0).y, before.y, 3, "the row read before stays where it was")
            verify(!view.atYEnd)
        }

        // The list hands rows scrolled away to the rows scrolled in: each row shows its own message's text,
        // quote, reactions and picture, and nothing of the message it showed before.
        function test_reusedRowsShowTheirOwnMessage() {
            // Pictures at an address that refuses at once: no test waits on a name lookup of the outside network.
            const picture = "https://127.0.0.1:1/chat/reuse.jpg"
            TestSupport.putInMemory(picture, "#e8a0b4", 640, 480)
            const byId = {}
            const list = []
            for (let i = 0; i < 40; ++i) {
                const m = message("m-" + i, 45 - i, { content: "Tin số " + i, sender_type: i % 4 < 2 ? "contact" : "agent" })
                if (i % 3 === 0)
                    m.reactions = [{ icon: "👍" }]
                if (i % 5 === 0)
                    m.metadata = { reply_to_preview: "Trích " + i, reply_to_sender_name: "Hoa" }
                if (i % 7 === 0) {
                    m.message_type = "image"
                    m.media_url = picture
                    m.content = ""
                }
                byId[m.id] = m
                list.push(m)
            }
            list.reverse()
            serve(list)
            verify(harness.signIn())
            const chat = createTemporaryObject(chatComponent, root)
            const view = chat.list
            tryVerify(() => view.count > list.length)
            tryVerify(() => view.atYEnd)

            const shown = [] // each row made, with the messages it showed
            function check() {
                waitForItemPolished(view)
                verify(TestSupport.nextFrame(view))
                for (let i = 0; i < view.count; ++i) {
                    const row = view.itemAtIndex(i)
                    if (row === null || row.kind !== "message")
                        continue
                    const m = byId[row.messageId]
                    const tag = m.id + ": "
                    const bubble = row
                    compare(bubble.objectName, "message-" + m.id, tag + "the bubble is named after its message")
                    const isPicture = m.message_type === "image"
                    compare(bubble.shownText !== "", !isPicture, tag + "text")
                    if (!isPicture)
                        compare(bubble.shownText, m.content, tag + "text")
                    const image = findChild(bubble, "picture")
                    compare(image !== null && image.visible, isPicture, tag + "picture")
                    if (isPicture)
                        tryVerify(() => image.width > 0 && image.height > 0, 5000, tag + "the picture has its size")
                    compare(bubble.shownQuoteText !== "", m.metadata !== undefined, tag + "quote")
                    if (m.metadata !== undefined)
                        compare(bubble.shownQuoteText, m.metadata.reply_to_preview, tag + "quote")
                    compare(bubble.shownReactions.length > 0, m.reactions !== undefined, tag + "reactions")
                    compare(bubble.mine, m.sender_type === "agent", tag + "side")
                    let entry = shown.find(e => e.row === row)
                    if (entry === undefined) {
                        entry = { row: row, ids: [] }
                        shown.push(entry)
                    }
                    if (entry.ids.indexOf(m.id) < 0)
                        entry.ids.push(m.id)
                }
            }
            check()
            chat.followsEnd = false
            for (let steps = 0; !view.atYBeginning && steps < 100; ++steps) {
                view.contentY = Math.max(view.originY, view.contentY - view.height / 2)
                check()
            }
            verify(view.atYBeginning)
            for (let steps = 0; !view.atYEnd && steps < 100; ++steps) {
                view.contentY = Math.min(view.contentY + view.height / 2, view.originY + view.contentHeight - view.height)
                check()
            }
            verify(shown.some(e => e.ids.length > 1), "rows were handed on to other messages")
        }

        // The reactions under a bubble: one pill per emoji, its count after it, the emoji in the colour emoji
        // font (the text font drew the heart black).
        function test_reactionsShowInColour() {
            const chat = open([message("m-1", 5, { reactions: [{ icon: "/-heart", reactor_name: "Hoa" },
                                                                { icon: "❤️", reactor_name: "Lan" },
                                                                { icon: "👍", reactor_name: "Minh" }] })])
            const row = bubble(chat, "m-1")
            tryVerify(() => row.shownReactions.length > 0)
            compare(row.shownReactions, ["❤️ 2", "👍"])
            if (Theme.emojiFamily === "")
                skip("no colour emoji font on this machine")
            waitForRendering(row)
            // Drawn in the window, where the drawing says the pill is.
            const picture = grabImage(root.Window.window.contentItem)
            const pill = row.reactionsRect
            const at = row.mapToItem(null, pill.x, pill.y)
            let red = false
            for (let x = Math.floor(at.x); x < at.x + pill.width && !red; ++x) {
                for (let y = Math.floor(at.y); y < at.y + pill.height && !red; ++y) {
                    const c = picture.pixel(x, y)
                    red = c.r > 0.7 && c.g < 0.4 && c.b < 0.4
                }
            }
            verify(red, "the heart is red")
        }

        function test_groupChatsShowSenderNamesAboveRuns() {
            harness.serveConversations(JSON.stringify([{ id: "c-1", status: "open", channel_type: "zalo",
                                                         contact_name: "Nhóm bánh", contact_is_group: true,
                                                         last_message: "x", last_message_type: "text",
                                                         last_message_at: new Date().toISOString() }]), 1)
            serve([message("m-2", 4, { metadata: { sender_name: "Hoa" } }),
                   message("m-1", 5, { metadata: { sender_name: "Hoa" } })])
            verify(harness.signIn())
            const inbox = createTemporaryObject(inboxComponent, root)
            tryVerify(() => inbox.controller.model.conversations.rowCount() === 1)
            inbox.controller.open("c-1")
            tryVerify(() => findChild(inbox, "chatView") !== null)
            const chat = findChild(inbox, "chatView")
            tryCompare(chat.list, "count", 3)
            compare(findChild(chat, "chatTitle").text, "Nhóm bánh")
            compare(bubble(chat, "m-1").shownSenderName, "Hoa")
            verify(!bubble(chat, "m-2").showsSenderName)
            verify(!bubble(chat, "m-1").avatarDrawn)
        }

        function test_pictureOpensTheViewer() {
            const chat = open([message("m-1", 5, { message_type: "image", content: "",
                                                  media_url: "https://127.0.0.1:1/a.jpg" })])
            const picture = findChild(bubble(chat, "m-1"), "picture")
            tryVerify(() => picture !== null && picture.width > 0)
            mouseClick(picture)
            tryVerify(() => findChild(chat, "viewedImage") !== null)
            const viewer = findChild(chat, "viewedImage")
            tryVerify(() => viewer.opened)
            compare(viewer.url, "https://127.0.0.1:1/a.jpg")
            viewer.close()
            tryCompare(chat, "viewing", "")
            compare(viewer.url, "")
        }

        function test_compactChatHidesTheTabBar() {
            root.width = 480
            serve([message("m-1", 5)])
            harness.serveConversations(JSON.stringify([{ id: "c-1", status: "open", channel_type: "zalo",
                                                         contact_name: "Chị Hoa", last_message: "x",
                                                         last_message_type: "text",
                                                         last_message_at: new Date().toISOString() }]), 1)
            verify(harness.signIn())
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            tryVerify(() => findChild(view, "compactShell") !== null)
            const bar = findChild(view, "tabBar")
            tryVerify(() => findChild(view, "inboxScreen") !== null)
            const inbox = findChild(view, "inboxScreen")
            tryVerify(() => inbox.controller.model.conversations.rowCount() === 1)
            verify(bar.visible)
            inbox.controller.open("c-1")
            tryVerify(() => findChild(inbox, "chatView") !== null)
            tryVerify(() => !bar.visible)
            inbox.controller.popTo(0)
            tryVerify(() => bar.visible)
            root.width = 900
        }
    }
}
