import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The try-out's chat "Trần Thị Hoa" in the signed-in window, as a shop meets it: the payment QR offers her
// own orders, the MISA buyer is her, and a rename from the chat's menu shows in the chat list and on the
// customers page, also when that page was looked at before.
Rectangle {
    id: root
    width: 1440
    height: 900
    color: Theme.barBackground

    ShellHarness { id: harness }

    Component {
        id: rootComponent
        RootView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        id: test
        name: "DemoChat"
        when: windowShown

        readonly property int replyTimeout: 30000
        property var main: null

        function init() {
            harness.makeDemo()
            const view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => findChild(view, "mainView") !== null)
            main = findChild(view, "mainView")
            tryCompare(main.controller, "state", MainViewController.Shell)
        }

        function show(tab, screenName) {
            main.controller.tab = tab
            let screen = null
            tryVerify(() => (screen = findChild(main, screenName)) !== null && screen.visible, replyTimeout, screenName)
            return screen
        }

        function clickWhenReady(item) {
            verify(item)
            tryVerify(() => item.visible && item.enabled, replyTimeout, item.objectName)
            waitForItemPolished(item)
            verify(TestSupport.nextFrame(item))
            mouseClick(item)
        }

        function openMenu(button) {
            clickWhenReady(button)
            tryCompare(button.menu, "opened", true)
            waitForItemPolished(button.menu.contentItem)
            return button.menu
        }

        // Her chat, opened from its row in the inbox.
        function openHoa() {
            const inbox = show(MainViewController.Chats, "inboxScreen")
            let row = null
            tryVerify(() => (row = findChild(inbox, "row-c-hoa")) !== null, replyTimeout)
            clickWhenReady(row)
            let chat = null
            tryVerify(() => (chat = findChild(inbox, "chatView")) !== null && chat.conversationId === "c-hoa", replyTimeout)
            tryVerify(() => chat.list.count > 0, replyTimeout)
            return { inbox: inbox, chat: chat }
        }

        function openTool(chat, tool) {
            const menu = openMenu(findChild(chat, "toolsButton"))
            let item = null
            tryVerify(() => (item = findChild(menu.contentItem, "tool_" + tool)) !== null && item.visible, replyTimeout)
            mouseClick(item)
            const host = findChild(chat, "presentations").item.host
            tryVerify(() => host.toolSheet !== null && host.toolSheet.opened, replyTimeout)
            return host.toolSheet
        }

        function labelsUnder(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.text !== undefined && child.visible)
                    out.push(String(child.text))
                labelsUnder(child, out)
            }
            return out
        }

        function test_paymentQROffersHerOwnOrders() {
            const opened = openHoa()
            const sheet = openTool(opened.chat, "paymentQR")
            const allOrders = findChild(sheet.contentItem, "allOrdersSwitch")
            verify(allOrders)
            verify(!allOrders.checked)
            const list = findChild(sheet.contentItem, "ordersList")
            let rows = []
            tryVerify(() => {
                rows = []
                for (let i = 0; i < list.children.length; ++i) {
                    if (list.children[i].objectName.startsWith("order_"))
                        rows.push(list.children[i])
                }
                return rows.length >= 2
            }, replyTimeout)
            for (const row of rows) {
                const texts = labelsUnder(row, []).join(" | ")
                verify(texts.indexOf("Trần Thị Hoa · ") >= 0, texts)
            }
        }

        function test_theInvoiceBuyerIsHer() {
            const opened = openHoa()
            const sheet = openTool(opened.chat, "invoice")
            let name = null
            tryVerify(() => (name = findChild(sheet.contentItem, "buyerNameField")) !== null, replyTimeout)
            // Filled from the chat first and then from her record, which holds the same name and phone.
            tryCompare(name, "text", "Trần Thị Hoa", replyTimeout)
            compare(findChild(sheet.contentItem, "buyerPhoneField").text, "0912345678")
        }

        // The sidebar's badge of a tab ("" when none).
        function badgeOf(item, title) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.badgeText !== undefined && child.title === title)
                    return child.badgeText
                const found = badgeOf(child, title)
                if (found !== null)
                    return found
            }
            return null
        }

        // A chat left open in the chats tab is not on screen once another tab is chosen: its new messages
        // count in the badge, which says what the notifications screen says.
        function test_aChatBehindAnotherTabIsNotOnScreen() {
            openHoa()
            tryCompare(PushCoordinator, "visibleConversationId", "c-hoa")
            show(MainViewController.Profile, "profileList")
            tryCompare(PushCoordinator, "visibleConversationId", "", replyTimeout)
            for (let i = 0; i < 3; ++i)
                compare(harness.demoCustomerWrites(), "c-hoa")
            const profile = findChild(main, "profileList")
            clickWhenReady(findChild(profile, "notificationsRow"))
            let total = null
            tryVerify(() => (total = findChild(main, "unreadTotal")) !== null && total.visible, replyTimeout)
            // Both follow the feed's next answer, which counts her three new messages.
            tryVerify(() => total.text === "(" + badgeOf(main, "Chat") + ")" && main.controller.feed.totalMessages >= 3,
                      replyTimeout, total.text + " beside the badge " + badgeOf(main, "Chat"))

            show(MainViewController.Chats, "inboxScreen")
            tryCompare(PushCoordinator, "visibleConversationId", "c-hoa", replyTimeout)
        }

        function customerRowTexts(screen) {
            const list = findChild(screen, "customerList")
            const texts = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row)
                    texts.push(findChild(row, "customerRowDrawing").displayName)
            }
            return texts
        }

        function test_aRenameFromTheChatShowsInTheChatListAndOnTheCustomersPage() {
            // The customers page seen once before: it keeps what it loaded while other tabs are in front.
            const customers = show(MainViewController.Customers, "customersScreen")
            tryVerify(() => customerRowTexts(customers).indexOf("Trần Thị Hoa") >= 0, replyTimeout)

            const opened = openHoa()
            const menu = openMenu(findChild(opened.chat, "statusMenuButton"))
            mouseClick(findChild(menu.contentItem, "renameItem"))
            const dialog = findChild(opened.chat, "presentations").item.renameDialog
            tryCompare(dialog, "opened", true)
            const field = findChild(dialog.contentItem, "nameField")
            tryVerify(() => field.activeFocus)
            compare(field.text, "Trần Thị Hoa")
            keySequence(StandardKey.SelectAll)
            for (const c of "Chi Hoa Banh Kem")
                keyClick(c)
            mouseClick(findChild(dialog.footer, "renameSave"))
            tryCompare(dialog, "visible", false)

            const row = findChild(opened.inbox, "row-c-hoa")
            tryCompare(row.contentItem, "title", "Chi Hoa Banh Kem", replyTimeout, "the chat list")
            compare(findChild(opened.chat, "chatTitle").text, "Chi Hoa Banh Kem")

            show(MainViewController.Customers, "customersScreen")
            tryVerify(() => customerRowTexts(customers).indexOf("Chi Hoa Banh Kem") >= 0, replyTimeout,
                      "the customers page: " + customerRowTexts(customers).slice(0, 5))
            verify(customerRowTexts(customers).indexOf("Trần Thị Hoa") < 0)
        }

        function test_aRenameOnTheCustomersPageShowsInTheChatList() {
            // The chat list seen first: it shows what it loaded until it refreshes.
            const inbox = show(MainViewController.Chats, "inboxScreen")
            let row = null
            tryVerify(() => (row = findChild(inbox, "row-c-hoa")) !== null, replyTimeout)
            compare(row.contentItem.title, "Trần Thị Hoa")

            const customers = show(MainViewController.Customers, "customersScreen")
            const list = findChild(customers, "customerList")
            tryVerify(() => customerRowTexts(customers).indexOf("Trần Thị Hoa") >= 0, replyTimeout)
            clickWhenReady(list.itemAtIndex(customerRowTexts(customers).indexOf("Trần Thị Hoa")))
            let detail = null
            tryVerify(() => (detail = findChild(customers, "customerDetailView")) !== null, replyTimeout)
            clickWhenReady(findChild(detail, "renameButton"))
            const alert = findChild(detail, "renameAlert")
            tryCompare(alert, "opened", true)
            const field = alert.field
            tryVerify(() => field.activeFocus)
            keySequence(StandardKey.SelectAll)
            for (const c of "Hoa Tran")
                keyClick(c)
            keyClick(Qt.Key_Return)
            tryCompare(alert, "visible", false)
            tryCompare(findChild(detail, "shownName"), "text", "Hoa Tran", replyTimeout)
            tryVerify(() => customerRowTexts(customers).indexOf("Hoa Tran") >= 0, replyTimeout)

            show(MainViewController.Chats, "inboxScreen")
            tryCompare(row.contentItem, "title", "Hoa Tran", replyTimeout, "the chat list")
        }
    }
}
