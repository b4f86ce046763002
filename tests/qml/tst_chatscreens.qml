import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport
import "chatscreendrivers.js" as Drivers

// Both chat screens through one set of scenarios, a row per screen: the customer chat opened from the inbox
// (over the shell harness, its loops sleeping on the harness's hub) and the internal chat opened from its list
// (over the session harness's store and hub). Each scenario is what a member does: open, page back, send, a
// send that fails and its retry, react and reply through the message menu, tap a quote, leave.
Item {
    id: root
    width: 1000
    height: 700

    ShellHarness { id: shell }

    Component {
        id: inboxComponent
        InboxView {
            anchors.fill: parent
            session: shell.session
            workspaceId: shell.session ? shell.session.workspaceId : ""
        }
    }
    Component {
        id: internalComponent
        InternalChatsView { anchors.fill: parent; session: Session }
    }

    TestCase {
        id: testCase
        name: "ChatScreens"
        when: windowShown

        // What a wait may take on a loaded machine or in the sanitized build before it counts as failed.
        readonly property int patience: 20000
        readonly property var env: ({ test: testCase, root: root, shell: shell, sessions: SessionHarness,
                                      support: TestSupport, inboxComponent: inboxComponent,
                                      internalComponent: internalComponent, patience: patience })

        // The session harness is the app's "Session" before any screen reads it.
        function initTestCase() {
            verify(SessionHarness.accountExists() !== undefined)
        }

        function screens() {
            return [{ tag: "customer" }, { tag: "internal" }]
        }
        // The screen's driver, its service seeded with `count` messages of the other side (the newest quoting
        // the oldest with `quoting`), and its list screen made.
        function start(data, count, regular, quoting) {
            const d = Drivers.make(data.tag, env)
            d.start()
            d.seed(count, quoting === true)
            d.openList(regular)
            return d
        }
        // Opens the chat from its row and waits until it shows every message it loaded.
        function open(d, shown) {
            const chat = Drivers.openChat(env, d)
            tryVerify(() => d.messageCount(chat) === shown, patience, "the messages loaded")
            tryVerify(() => !d.spinner(chat).visible, patience)
            return chat
        }

        function test_opens_data() { return screens() }
        function test_opens(data) {
            const d = start(data, 3, true)
            tryVerify(() => d.rowUnread() === d.unread, patience, "the row's unread count before")
            const chat = Drivers.openChat(env, d)
            verify(d.spinner(chat) !== null)
            tryCompare(findChild(chat, "chatTitle"), "text", d.title, patience)
            tryVerify(() => d.messageCount(chat) === 3, patience)
            for (let i = 0; i < d.ids.length; ++i)
                compare(d.text(d.bubble(chat, d.ids[i])), "Tin " + (i + 1))
            tryVerify(() => !d.spinner(chat).visible, patience)
            tryVerify(() => d.list(chat).atYEnd, patience, "the newest message in view")
            // Read: the turns of the chat's loop leave the row without unread messages. (A turn that ends
            // before the read mark has been answered copies the count from before it: a later turn mends it.)
            d.serviceCountsItRead()
            tryVerify(() => {
                d.wake()
                return d.rowUnread() === 0
            }, patience, "the row's unread count")
        }

        function test_pagesBack_data() { return screens() }
        function test_pagesBack(data) {
            const d = Drivers.make(data.tag, env)
            d.start()
            d.seed(d.pageSize + 5)
            d.openList(true)
            const chat = open(d, d.pageSize)
            const list = d.list(chat)
            const older = findChild(list, "loadOlder")
            tryVerify(() => older.visible, patience)
            // The header lies above the estimated rows: its button is pressed directly.
            older.clicked()
            tryVerify(() => d.messageCount(chat) === d.pageSize + 5, patience, "the older page")
            tryVerify(() => !older.visible, patience, "nothing older is left")
            list.positionViewAtBeginning()
            compare(d.text(d.bubble(chat, d.ids[0])), "Tin 1")
        }

        function test_sends_data() { return screens() }
        function test_sends(data) {
            const d = start(data, 1, true)
            const chat = open(d, 1)
            d.setDraft(chat, "  Dạ có ạ \n")
            mouseClick(findChild(chat, "sendButton"))
            compare(d.draft(chat), "", "the composer empties at once")
            tryVerify(() => d.sends() === 1, patience)
            compare(d.lastSent().content, "Dạ có ạ")
            tryVerify(() => d.messageCount(chat) === 2, patience)
            tryVerify(() => d.newestId(chat) !== d.ids[0] && d.newestId(chat).indexOf("local-") !== 0,
                      patience, "the stored copy")
            compare(d.text(d.bubble(chat, d.newestId(chat))), "Dạ có ạ")
            tryVerify(() => d.list(chat).atYEnd, patience, "the sent message in view")
        }

        // Customer: the failed message stays in the list with its retry. Internal: the text goes back into
        // the composer, sent again from there.
        function test_aFailedSendRetries_data() { return screens() }
        function test_aFailedSendRetries(data) {
            const d = start(data, 1, true)
            const chat = open(d, 1)
            d.failSends(true)
            d.setDraft(chat, "Gửi thử")
            mouseClick(findChild(chat, "sendButton"))
            tryVerify(() => d.sends() === 1, patience)
            tryVerify(() => d.failedShown(chat), patience, "the failure shown where it is retried")
            const alert = findChild(chat, "chatErrorAlert")
            if (alert !== null && alert.opened) {
                mouseClick(findChild(alert.footer, "errorClose"))
                tryVerify(() => !alert.opened, patience)
            }
            d.failSends(false)
            d.retry(chat)
            tryVerify(() => d.sends() === 2, patience, "sent again")
            compare(d.lastSent().content, "Gửi thử")
            tryVerify(() => !d.failedShown(chat), patience, "no failure left")
            tryVerify(() => d.messageCount(chat) === 2, patience, "one message, not a failed copy beside it")
            tryVerify(() => d.newestId(chat) !== d.ids[0] && d.newestId(chat).indexOf("local-") !== 0, patience)
            compare(d.text(d.bubble(chat, d.newestId(chat))), "Gửi thử")
            compare(d.draft(chat), "")
        }

        function test_reactsFromTheMenu_data() { return screens() }
        function test_reactsFromTheMenu(data) {
            const d = start(data, 2, true)
            const chat = open(d, 2)
            const target = d.ids[0]
            verify(!d.reactionsShown(d.bubble(chat, target)))
            Drivers.react(env, d.bubble(chat, target), "👍")
            tryVerify(() => d.reacts() === 1, patience)
            tryVerify(() => d.reactionsShown(d.bubble(chat, target)), patience, "the reaction on the bubble")
            verify(!d.reactionsShown(d.bubble(chat, d.ids[1])))
        }

        function test_repliesAndQuotes_data() { return screens() }
        function test_repliesAndQuotes(data) {
            const d = start(data, 2, true)
            const chat = open(d, 2)
            const target = d.ids[0]
            Drivers.choose(env, d.bubble(chat, target), "Trả lời")
            const bar = d.replyBar(chat)
            tryVerify(() => bar.visible, patience, "the reply bar")
            compare(findChild(bar, "replyPreview").text, "Tin 1")
            d.holdSends()
            d.setDraft(chat, "Dạ em trả lời")
            mouseClick(findChild(chat, "sendButton"))
            tryVerify(() => !bar.visible, patience, "the reply bar closes with the send")
            tryVerify(() => d.sends() === 1, patience)
            compare(d.quotedIdOf(d.lastSent()), target)
            // The sent message (the customer chat's pending copy, the internal chat's stored one) quotes it.
            tryVerify(() => d.messageCount(chat) === 3, patience)
            const sent = d.bubble(chat, d.newestId(chat))
            compare(d.text(sent), "Dạ em trả lời")
            tryVerify(() => d.quoteShown(sent), patience)
            compare(d.quoteText(sent), "Tin 1")
            d.releaseSends()
            tryVerify(() => d.newestId(chat).indexOf("local-") !== 0, patience)
        }

        // Internal: the quote names its message, and a tap centres and highlights it. Customer: the service's
        // messages carry no replied-to id, so the quote is no link and the list stays where it is.
        function test_jumpsToTheRepliedMessage_data() {
            return [{ tag: "customer", jumps: false }, { tag: "internal", jumps: true }]
        }
        function test_jumpsToTheRepliedMessage(data) {
            const d = start(data, 30, true, true)
            const chat = open(d, 30)
            const list = d.list(chat)
            const newest = d.bubble(chat, d.ids[29])
            tryVerify(() => list.atYEnd, patience)
            waitForItemPolished(list)
            verify(TestSupport.nextFrame(list))
            verify(d.quoteShown(newest))
            compare(d.quoteText(newest), "Tin 1")
            const before = list.contentY
            d.clickQuote(newest)
            if (data.jumps) {
                tryCompare(chat.controller, "flashId", d.ids[0], patience)
                const target = d.bubble(chat, d.ids[0])
                tryVerify(() => target.highlighted, patience)
                waitForItemPolished(list)
                const middle = target.mapToItem(list, 0, target.height / 2).y
                verify(middle > 0 && middle < list.height, "in view: " + middle)
            } else {
                verify(TestSupport.nextFrame(list))
                compare(list.contentY, before, "the list does not move")
                verify(list.atYEnd)
            }
        }

        // Leaving through the compact stack's back button: the chat's loop no longer sleeps on the hub, and
        // a message read while the chat was open leaves no unread count on its row.
        function test_leavingStopsTheLoopAndZeroesTheRow_data() { return screens() }
        function test_leavingStopsTheLoopAndZeroesTheRow(data) {
            const d = start(data, 2, false)
            tryVerify(() => d.sleepers() === d.listSleepers, patience, "the list's own loop asleep")
            const chat = open(d, 2)
            tryVerify(() => d.sleepers() === d.listSleepers + 1, patience, "the chat's loop asleep on the hub")
            // A new message: the list hears of it first, then the open chat shows it.
            const written = d.otherWrites("Tin mới")
            d.refreshList()
            tryVerify(() => d.rowUnread() === 1, patience, "the list counts the new message")
            d.refreshChat(chat)
            compare(d.text(d.bubble(chat, written)), "Tin mới")

            Drivers.leave(env, d)
            tryVerify(() => findChild(d.view, d.chatName) === null, patience, "the chat screen is gone")
            tryVerify(() => d.sleepers() === d.listSleepers, patience, "the chat's loop stopped")
            compare(d.rowUnread(), 0, "the row of the chat just read")
        }
    }
}
