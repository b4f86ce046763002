import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Desktop notifications from the realtime gateway while the window is not in front, through the app's push
// coordinator on a bus of the test's own with a fake notification server: what each kind of announcement
// shows, the conversation on screen kept quiet, nothing while the window is in front, a minimised window still
// telling, a click opening the notification's screen; and the notifications screen of an app started without a
// session bus.
Item {
    id: root
    width: 1100
    height: 720

    NotificationHarness { id: harness }

    Component {
        id: mainComponent
        MainView { anchors.fill: parent; session: harness.session }
    }
    Component {
        id: notificationsComponent
        NotificationsView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "DesktopNotifications"
        when: windowShown

        property var view: null

        function initTestCase() {
            if (harness.busFailure !== "")
                skip(harness.busFailure)
            verify(harness.signIn())
        }

        function init() {
            const handshakes = harness.gatewayHandshakes()
            view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            tryVerify(() => harness.gatewayHandshakes() > handshakes && harness.gatewayConnected())
        }

        function cleanup() {
            const window = root.Window.window
            if (window.visibility === Window.Minimized)
                window.showNormal()
        }

        // The window loses the focus to another program. (The offscreen platform moves no focus between
        // windows, so the main view is told as its window's binding would tell it.)
        function leave() {
            view.controller.windowActive = false
        }

        function waitForShown(count) {
            tryVerify(() => harness.shownCount() === count, 10000,
                      "shown " + harness.shownCount() + ", expected " + count)
        }

        function test_aCustomerMessageShowsItsSenderAndTextAndOpensItsChat() {
            const before = harness.shownCount()
            view.controller.tab = MainViewController.Profile
            leave()
            harness.customerWrites("c-hoa")
            waitForShown(before + 1)
            compare(harness.shown(before).summary, "Trần Thị Hoa")
            compare(harness.shown(before).body, "Bánh kem dâu còn không chị?")
            compare(harness.shown(before).appName, "Marovelle")

            harness.click(before)
            tryCompare(view.controller, "tab", MainViewController.Chats)
            tryCompare(PushCoordinator, "visibleConversationId", "c-hoa")

            // The chat on screen stays quiet, another conversation is told.
            harness.customerWrites("c-hoa")
            harness.serve("GET", "/api/conversations/c-minh", 200,
                          '{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh"}')
            harness.customerWrites("c-minh")
            waitForShown(before + 2)
            compare(harness.shown(before + 1).summary, "Lê Minh")
        }

        // Minimised, as the window manager reports it (the offscreen platform keeps the focus where it was):
        // out of use but still listening, so the open chat's message is told too; one click on a
        // notification brings the window back with that chat.
        function test_aMinimisedWindowTellsWhatArrivesAndOneClickOpensTheChat() {
            const before = harness.shownCount()
            const handshakes = harness.gatewayHandshakes()
            harness.session.pushRouter.openConversation("c-hoa")
            tryCompare(view.controller, "tab", MainViewController.Chats)
            tryCompare(PushCoordinator, "visibleConversationId", "c-hoa")
            const window = root.Window.window
            window.showMinimized()
            tryCompare(view.controller, "windowVisibility", Window.Minimized)

            harness.customerWrites("c-hoa")
            waitForShown(before + 1)
            compare(harness.shown(before).summary, "Trần Thị Hoa")
            harness.serve("GET", "/api/conversations/c-minh", 200,
                          '{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh"}')
            harness.customerWrites("c-minh")
            waitForShown(before + 2)
            compare(harness.shown(before + 1).summary, "Lê Minh")
            // Heard on the connection that was open before the window went down.
            verify(harness.gatewayConnected())
            compare(harness.gatewayHandshakes(), handshakes)

            harness.click(before + 1)
            tryCompare(window, "visibility", Window.Windowed)
            tryCompare(PushCoordinator, "visibleConversationId", "c-minh")
            compare(view.controller.tab, MainViewController.Chats)
            tryVerify(() => { const title = findChild(view, "chatTitle"); return title && title.text === "Lê Minh" })
        }

        function test_nothingIsToldWhileTheWindowIsInFrontNorOfTheShopsOwnReply() {
            const before = harness.shownCount()
            harness.serve("GET", "/api/conversations/c-minh", 200,
                          '{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh"}')
            // In front: the inbox and the Chat badge refresh on the announcement, and nothing more is looked at.
            const lists = harness.requestCount("GET", "/api/conversations")
            const messages = harness.requestCount("GET", "/api/conversations/c-minh/messages")
            harness.customerWrites("c-minh")
            tryVerify(() => harness.requestCount("GET", "/api/conversations") >= lists + 2)

            // No chat on screen, which would keep its own notification quiet.
            view.controller.tab = MainViewController.Profile
            tryCompare(PushCoordinator, "visibleConversationId", "")
            leave()
            harness.serve("GET", "/api/conversations/c-shop/messages", 200,
                          '{"data":[{"id":"m-9","conversation_id":"c-shop","sender_type":"agent",'
                          + '"content":"Dạ shop gửi ạ","message_type":"text","created_at":"2026-12-17T08:00:00Z"}],'
                          + '"total":1,"page":1,"limit":1}')
            harness.customerWrites("c-shop")
            harness.customerWrites("c-minh")
            tryVerify(() => harness.requestCount("GET", "/api/conversations/c-minh/messages") > messages, 10000,
                      "shop " + harness.requestCount("GET", "/api/conversations/c-shop/messages"))
            waitForShown(before + 1)
            compare(harness.shown(before).summary, "Lê Minh")
            // The two announcements are looked at side by side: the shop's own reply may be fetched after Minh's.
            tryVerify(() => harness.requestCount("GET", "/api/conversations/c-shop/messages") === 1)
            compare(harness.requestCount("GET", "/api/conversations/c-minh/messages"), messages + 1)
        }

        function test_internalChatMessagesAreToldUnlessMutedWithoutAMention() {
            const before = harness.shownCount()
            view.controller.tab = MainViewController.Profile
            const lists = harness.requestCount("GET", "/api/internal-chats")
            leave()
            // The list as it stood when the window lost the focus.
            tryVerify(() => harness.requestCount("GET", "/api/internal-chats") === lists + 1)

            harness.colleagueWrites("group", "Hết bột mì rồi")
            waitForShown(before + 1)
            compare(harness.shown(before).summary, "Bếp")
            compare(harness.shown(before).body, "Minh: Hết bột mì rồi")

            harness.colleagueWrites("muted", "Kiểm kho chiều nay")
            tryVerify(() => harness.requestCount("GET", "/api/internal-chats") === lists + 3)
            harness.colleagueWrites("muted", "@Lan xem giúp đơn này", true)
            waitForShown(before + 2)
            compare(harness.shown(before + 1).summary, "Kho")
            compare(harness.shown(before + 1).body, "Minh: @Lan xem giúp đơn này")

            harness.click(before + 1)
            tryCompare(view.controller, "tab", MainViewController.InternalChat)
        }

        // This desktop has no settings for the app's notifications: the notifications screen turns them off,
        // and nothing is told then, and on again.
        function test_theNotificationsScreenTurnsThemOffAndOnAgain() {
            const before = harness.shownCount()
            view.controller.tab = MainViewController.Profile
            const screen = createTemporaryObject(notificationsComponent, root)
            const status = findChild(screen, "pushStatusText")
            tryCompare(status, "text", "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới")
            const off = findChild(screen, "pushTurnOffButton")
            verify(off.visible)
            compare(off.text, "Tắt thông báo")
            mouseClick(off)
            tryCompare(status, "text", "Đã tắt trên máy này — bạn sẽ không nhận thông báo khi có tin nhắn mới")
            const action = findChild(screen, "pushActionButton")
            compare(action.text, "Bật thông báo")
            verify(!off.visible)

            leave()
            // Heard while off: the lists refresh on it, and nothing is told.
            const lists = harness.requestCount("GET", "/api/conversations")
            harness.customerWrites("c-hoa")
            tryVerify(() => harness.requestCount("GET", "/api/conversations") > lists)

            mouseClick(action)
            tryCompare(status, "text", "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới")
            harness.serve("GET", "/api/conversations/c-minh", 200,
                          '{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh"}')
            harness.customerWrites("c-minh")
            waitForShown(before + 1)
            compare(harness.shown(before).summary, "Lê Minh")
        }

        function test_enablingWithoutASessionBusSaysWhy() {
            const screen = createTemporaryObject(notificationsComponent, root)
            screen.pushStatus.coordinator = harness.pushWithoutBus
            const button = findChild(screen, "pushActionButton")
            tryCompare(button, "text", "Bật thông báo")
            mouseClick(button)
            tryCompare(findChild(screen, "pushStatusText"), "text",
                       "Không bật được thông báo: ứng dụng không có phiên D-Bus của màn hình để gửi thông báo.")
            compare(button.text, "Kiểm tra lại")
        }

        // The Chat badge counts what is unread outside the chat on screen: messages that arrive in the open
        // chat are read there, so they leave the badge alone, while other conversations still raise it.
        function test_theChatOnScreenLeavesTheChatBadgeAlone() {
            const list = (hoa, minh) => '{"data":['
                + '{"id":"c-hoa","status":"open","channel_type":"zalo_oa","contact_name":"Trần Thị Hoa",'
                + '"last_message_at":"2026-12-17T09:30:00Z","unread_count":' + hoa + '},'
                + '{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh",'
                + '"last_message_at":"2026-12-17T08:00:00Z","unread_count":' + minh + '}],'
                + '"total":2,"page":1,"limit":20}'
            const sidebar = findChild(view, "sidebar")
            const repeater = findChild(sidebar, "rows")
            let chatRow = null
            tryVerify(() => {
                for (let i = 0; i < repeater.count; ++i) {
                    const row = repeater.itemAt(i)
                    if (row && row.tag === MainViewController.Chats)
                        chatRow = row
                }
                return chatRow !== null
            })
            const badge = () => findChild(chatRow, "badge").visible ? findChild(chatRow, "badgeText").text : ""

            view.controller.tab = MainViewController.Chats
            let conversations = null
            tryVerify(() => (conversations = findChild(view, "conversationList")) !== null && conversations.count > 0)
            waitForItemPolished(conversations)
            let hoa = null
            tryVerify(() => (hoa = conversations.itemAtIndex(0)) !== null)
            mouseClick(hoa)
            tryCompare(PushCoordinator, "visibleConversationId", "c-hoa")

            // Two messages in the open chat: the inbox and the badge's feed ask for the list again.
            const lists = harness.requestCount("GET", "/api/conversations")
            harness.serve("GET", "/api/conversations", 200, list(2, 0))
            harness.customerWrites("c-hoa")
            harness.customerWrites("c-hoa")
            tryVerify(() => harness.requestCount("GET", "/api/conversations") >= lists + 2)
            // Then three in another conversation, announced while those answers may still be on their way.
            harness.serve("GET", "/api/conversations", 200, list(2, 3))
            harness.customerWrites("c-minh")
            tryCompare(chatRow, "badge", 3, 10000)
            compare(badge(), "3")
        }
    }
}
