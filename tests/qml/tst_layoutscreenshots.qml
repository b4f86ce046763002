import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Walks the main window over the try-out's data at the three window sizes people use (a large desktop
// window, half a screen, a narrow window) and writes every main screen on the way as
// "layout-<screen>-<size>.png" into the build folder's "screenshots" folder, for people to look at. On the
// way it checks what must hold at every size: the layout is compact or each column has at least its minimum
// width. Nothing is compared with a reference picture.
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
        name: "LayoutScreenshots"
        when: windowShown

        property var view: null
        property var main: null
        property string size: ""

        function sizes() {
            return [
                { tag: "1440x900", width: 1440, height: 900 },
                { tag: "700x800", width: 700, height: 800 },
                { tag: "560x800", width: 560, height: 800 },
            ]
        }

        // The whole window, sheets and menus over it included.
        function save(name) {
            verify(TestSupport.nextFrame(root))
            grabImage(root.Window.window.contentItem).save(TestSupport.screenshotPath("layout-" + name + "-" + size))
        }

        function start(data) {
            size = data.tag
            root.width = data.width
            root.height = data.height
            harness.makeDemo()
            view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => findChild(view, "mainView") !== null)
            main = findChild(view, "mainView")
            tryCompare(main.controller, "state", MainViewController.Shell)
        }

        function show(tag, screenName) {
            main.controller.tab = tag
            let screen = null
            tryVerify(() => (screen = findChild(main, screenName)) !== null && screen.visible, 10000, screenName)
            return screen
        }

        // The split layout only where each column keeps its minimum width; else the compact one.
        function checkColumns(screen) {
            if (!main.regular) {
                verify(findChild(main, "compactShell") !== null, "narrower than the columns: compact")
                return
            }
            verify(findChild(main, "wideShell") !== null)
            const list = findChild(screen, "listPane")
            const detail = findChild(screen, "detailPane")
            if (!list || !detail)
                return
            verify(list.width >= 360, "list column " + list.width)
            verify(detail.width >= 360, "detail pane " + detail.width)
        }

        function openFirst(listName, screen) {
            let list = null
            tryVerify(() => (list = findChild(screen, listName)) !== null && list.count > 0, 10000, listName)
            list.positionViewAtBeginning()
            let row = null
            tryVerify(() => (row = list.itemAtIndex(0)) !== null)
            verify(TestSupport.nextFrame(list))
            mouseClick(row)
            return list
        }

        function back(screen) {
            const button = findChild(screen, "backButton")
            if (button && button.visible)
                mouseClick(button)
        }

        function test_screens_data() { return sizes() }
        function test_screens(data) {
            start(data)

            const inbox = show(MainViewController.Chats, "inboxScreen")
            checkColumns(inbox)
            tryVerify(() => { const l = findChild(inbox, "conversationList"); return l !== null && l.count > 0 }, 10000)
            save("chats")
            openFirst("conversationList", inbox)
            tryVerify(() => findChild(inbox, "chatView") !== null, 10000)
            save("chat")
            back(inbox)

            const internal = show(MainViewController.InternalChat, "internalChatScreen")
            tryVerify(() => findChild(internal, "internalChatList") !== null, 10000)
            checkColumns(internal)
            save("internal")

            const customers = show(MainViewController.Customers, "customersScreen")
            checkColumns(customers)
            tryVerify(() => { const l = findChild(customers, "customerList"); return l !== null && l.count > 0 }, 10000)
            save("customers")
            openFirst("customerList", customers)
            tryVerify(() => findChild(customers, "customerDetail") !== null || findChild(customers, "customerPage") !== null, 10000)
            save("customer")
            back(customers)

            const orders = show(MainViewController.Orders, "ordersScreen")
            checkColumns(orders)
            tryVerify(() => { const l = findChild(orders, "orderList"); return l !== null && l.count > 0 }, 10000)
            save("orders")
            openFirst("orderList", orders)
            tryVerify(() => findChild(orders, "orderDetail") !== null || findChild(orders, "orderPage") !== null, 10000)
            save("order")
            back(orders)

            const profile = show(MainViewController.Profile, "profileList")
            save("profile")
        }
    }
}
