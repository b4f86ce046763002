import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The signed-in main view over a real session: its states, the entries by permission, the sidebar, the rail
// and the tab bar, badges, the workspace menus and the tab screens.
Item {
    id: root
    width: 1100
    height: 720

    ShellHarness { id: harness }

    Component {
        id: mainComponent
        MainView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "MainView"
        when: windowShown

        function init() {
            root.width = 1100
            harness.sidebarPreferences.collapsed = false
        }

        function signedIn() {
            harness.make(true)
            verify(harness.signIn())
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            const wide = findChild(view, "wideShell")
            if (wide)
                wide.preferences = harness.sidebarPreferences
            return view
        }

        function select(workspaceId) {
            verify(harness.select(workspaceId))
            compare(harness.session.workspaceId, workspaceId)
        }

        function rows(view) {
            const repeater = findChild(findChild(view, "sidebar"), "rows")
            waitForItemPolished(repeater.parent) // the rows have their places
            const out = []
            for (let i = 0; i < repeater.count; ++i)
                out.push(repeater.itemAt(i))
            return out
        }
        function titles(view) { return rows(view).map(r => r.title) }

        function test_entriesFollowThePermissionsInTheSidebarAndTheTabBar() {
            const view = signedIn()
            compare(titles(view), ["Chat", "Nội bộ", "Khách hàng", "Đơn hàng", "Hồ sơ"])

            harness.grant("ws-team", ["inbox:view"])
            select("ws-team")
            compare(view.controller.state, MainViewController.Shell)
            compare(titles(view), ["Chat", "Khách hàng", "Hồ sơ"])

            root.width = 480
            const bar = findChild(view, "tabBar")
            verify(bar)
            const tabs = []
            for (let i = 0; i < bar.count; ++i)
                tabs.push(bar.itemAt(i).Accessible.name)
            compare(tabs, ["Chat", "Khách hàng", "Hồ sơ"])
        }

        function test_theRailBelowNineHundredAndTheUsersChoiceAbove() {
            const view = signedIn()
            const sidebar = findChild(view, "sidebar")
            root.width = 899
            tryCompare(sidebar, "width", 76)
            verify(sidebar.rail)
            verify(!sidebar.showToggle)

            root.width = 900
            tryCompare(sidebar, "width", 232)
            verify(!sidebar.rail)
            const collapse = findChild(sidebar, "collapseButton")
            verify(collapse.visible)
            compare(collapse.Accessible.name, "Thu gọn menu")
            mouseClick(collapse)
            verify(harness.sidebarPreferences.collapsed)
            tryCompare(sidebar, "width", 76)
            verify(sidebar.rail)
            const expand = findChild(sidebar, "expandButton")
            verify(expand.visible)
            compare(expand.Accessible.name, "Mở rộng menu")
            mouseClick(expand)
            verify(!harness.sidebarPreferences.collapsed)
            tryCompare(sidebar, "width", 232)
            mouseClick(collapse)

            // Narrowing and widening again keeps the user's choice, which only the button changes.
            root.width = 800
            root.width = 1000
            verify(harness.sidebarPreferences.collapsed)
            tryCompare(sidebar, "width", 76)
            harness.sidebarPreferences.collapsed = false
            tryCompare(sidebar, "width", 232)
        }

        function test_badgesCountUpToNinetyNineAndARedDotInTheRail() {
            const view = signedIn()
            harness.setCount("feed", 100)
            harness.setCount("internal", 0)
            harness.setCount("calls", 99)
            const chat = rows(view)[0]
            tryCompare(findChild(chat, "badgeText"), "text", "99+")
            compare(chat.Accessible.name, "Chat, 100 chưa đọc")
            verify(!findChild(rows(view)[1], "badge").visible)
            compare(rows(view)[1].Accessible.name, "Nội bộ")
            compare(findChild(rows(view)[2], "badgeText").text, "99")

            root.width = 800
            tryVerify(() => findChild(view, "sidebar").rail)
            verify(findChild(rows(view)[0], "railDot").visible)
            verify(!findChild(rows(view)[1], "railDot").visible)

            root.width = 480
            const bar = findChild(view, "tabBar")
            tryVerify(() => bar !== null)
            compare(findChild(bar.itemAt(0), "tabBadgeText").text, "100")
            verify(!findChild(bar.itemAt(1), "tabBadge").visible)
        }

        function test_selectingAnEntryShowsItsScreenAndKeepsTheOthersAlive() {
            const view = signedIn()
            const inbox = findChild(view, "inboxScreen")
            verify(inbox && inbox.visible)
            compare(findChild(inbox, "listPane").width, 360)
            const placeholder = findChild(findChild(inbox, "detailPane"), "detailPlaceholder")
            verify(placeholder !== null)
            compare(placeholder.title, "Chọn một hội thoại")
            compare(placeholder.message, "Chọn hội thoại ở danh sách bên trái để trả lời khách hàng.")

            mouseClick(rows(view)[3]) // "Đơn hàng"
            compare(view.controller.tab, MainViewController.Orders)
            const orders = findChild(view, "ordersScreen")
            tryVerify(() => orders !== null && orders.visible)
            verify(!findChild(view, "layer-0").visible)
            mouseClick(rows(view)[0])
            verify(findChild(view, "inboxScreen") === inbox) // the same screen, as it was left
            verify(findChild(view, "layer-3").active) // kept alive, hidden
            verify(!findChild(view, "layer-3").visible)
        }

        function test_theProfileTabLoadsTheProfileScreenAtMostSevenHundredTwentyWide() {
            const view = signedIn()
            mouseClick(rows(view)[4])
            const loader = findChild(view, "profileLoader")
            tryVerify(() => loader !== null)
            compare(loader.source.toString(), "qrc:/qt/qml/Marovelle/profile/ProfileView.qml")
            compare(loader.width, 720)
            root.width = 480
            tryVerify(() => findChild(view, "compactShell") !== null)
            const compactLoader = findChild(findChild(view, "compactShell"), "profileLoader")
            verify(compactLoader !== null)
            compare(compactLoader.width, 480)
        }

        // The profile's stack, once the profile tab shows in `shell`.
        function profileStack(shell) {
            let stack = null
            tryVerify(() => (stack = findChild(shell, "profileStack")) !== null && stack.visible)
            return stack
        }

        // Clicks a row of the profile's list and waits for the screen it pushes.
        function push(stack, rowName) {
            tryVerify(() => !stack.busy && stack.depth === 1)
            const row = findChild(stack.currentItem, rowName)
            verify(row && row.visible, rowName)
            waitForItemPolished(stack.currentItem)
            mouseClick(row)
            tryCompare(stack, "depth", 2)
            tryVerify(() => !stack.busy)
        }

        // Every screen the profile pushes has a back control and leaves on Esc and on Alt+Left; choosing the
        // profile's entry again, in the sidebar as in the tab bar, brings the list back. Sign-out and the
        // workspaces are on that list.
        function test_theProfilesPushedScreensLeadBack_data() {
            // (The members screen is left out: this harness serves no team, and its error alert holds the page.)
            return ["printersRow", "notificationsRow", "groupsRow"].map(row => ({ tag: row, row: row }))
        }
        function test_theProfilesPushedScreensLeadBack(data) {
            PushHarness.reset() // the notifications screen reads the push coordinator
            const view = signedIn()
            mouseClick(rows(view)[4]) // "Hồ sơ"
            let stack = profileStack(findChild(view, "wideShell"))
            const ways = {
                "back control": () => {
                    const back = findChild(stack.currentItem, "backButton")
                    verify(back && back.visible, "a back control")
                    waitForItemPolished(back.parent) // the bar has laid the control out
                    mouseClick(back)
                },
                "Esc": () => keyClick(Qt.Key_Escape),
                "Alt+Left": () => keyClick(Qt.Key_Left, Qt.AltModifier),
                "the sidebar's Hồ sơ": () => mouseClick(rows(view)[4]),
            }
            for (const way in ways) {
                push(stack, data.row)
                ways[way]()
                tryCompare(stack, "depth", 1, 5000, way)
                tryVerify(() => !stack.busy && findChild(stack.currentItem, "signOutRow").visible, 5000, way)
            }

            root.width = 480
            tryVerify(() => findChild(view, "compactShell") !== null)
            const compact = findChild(view, "compactShell")
            stack = profileStack(compact)
            push(stack, data.row)
            mouseClick(findChild(compact, "tab-" + MainViewController.Profile))
            tryCompare(stack, "depth", 1, 5000, "the tab bar's Hồ sơ")
        }

        function test_losingTheInternalChatMovesTheSelection() {
            const view = signedIn()
            mouseClick(rows(view)[1])
            compare(view.controller.tab, MainViewController.InternalChat)
            verify(findChild(view, "internalChatScreen").visible)
            select("ws-team") // without "chat:use"
            tryCompare(view.controller, "tab", MainViewController.Chats)
            compare(titles(view).indexOf("Nội bộ"), -1)
        }

        function test_theChipAndTheRailMenuSwitchWorkspaces() {
            const view = signedIn()
            const chip = findChild(view, "workspaceChip")
            verify(chip.visible && chip.enabled)
            compare(chip.name, "Tiệm Bánh Lan")
            mouseClick(chip)
            const menu = chip.menu
            tryVerify(() => menu.opened)
            compare(menu.count, 2)
            compare(menu.itemAt(0).text, "Tiệm Bánh Lan")
            compare(menu.itemAt(0).symbol, "checkmark")
            compare(menu.itemAt(1).symbol, "")
            const before = harness.selections("ws-own")
            menu.itemAt(0).triggered() // the marked one: selected again
            tryCompare(harness, "session", harness.session)
            tryVerify(() => harness.selections("ws-own") === before + 1)

            root.width = 800
            const sidebar = findChild(view, "sidebar")
            tryVerify(() => sidebar.rail)
            const railButton = findChild(sidebar, "railWorkspaceMenu")
            verify(railButton.visible && railButton.enabled)
            mouseClick(railButton)
            const rail = sidebar.railMenu
            tryVerify(() => rail.opened)
            rail.itemAt(1).triggered()
            tryCompare(harness.session, "workspaceId", "ws-team")
        }

        // While the rights of the shop just chosen are read, the window shows neither the shop left nor a lack
        // of rights, and the menu that chose it is gone.
        function test_aSwitchWaitsForTheNewShopsRightsWithTheMenuClosed() {
            const view = signedIn()
            harness.grant("ws-team", ["inbox:view"], true)
            const chip = findChild(view, "workspaceChip")
            // The chip takes a click once the workspaces are there, at the place its bar gave it.
            tryVerify(() => chip.visible && chip.enabled)
            waitForItemPolished(chip.parent)
            mouseClick(chip)
            const menu = chip.menu
            tryVerify(() => menu.opened)
            tryVerify(() => menu.itemAt(1).y > 0) // laid out below the first entry
            mouseClick(menu.itemAt(1))
            verify(!menu.opened)
            tryCompare(view.controller, "state", MainViewController.Loading)
            verify(findChild(view, "loadingState") !== null)
            verify(findChild(view, "noPermissionState") === null)
            verify(findChild(view, "wideShell") === null)

            harness.releasePermissions()
            tryCompare(view.controller, "state", MainViewController.Shell)
            tryCompare(findChild(view, "workspaceChip"), "name", "Cửa hàng Phố Huế")
        }

        function test_withOneWorkspaceTheMenusAreDisabled() {
            harness.make(true)
            harness.setWorkspaces(["ws-solo", "Tiệm Một"])
            verify(harness.signIn())
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            verify(!findChild(view, "workspaceChip").enabled)
            root.width = 800
            tryVerify(() => findChild(view, "sidebar").rail)
            const railButton = findChild(view, "railWorkspaceMenu")
            verify(railButton.visible)
            verify(!railButton.enabled)
        }

        function openAccountMenu(view) {
            const button = findChild(view, "workspaceMenuButton")
            verify(button && button.visible)
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            return button.menu
        }

        function test_noPermissionOffersTheWorkspaceMenu() {
            const view = signedIn()
            harness.grant("ws-team", ["orders:view"])
            select("ws-team")
            tryCompare(view.controller, "state", MainViewController.NoPermission)
            const state = findChild(view, "noPermissionState")
            compare(state.title, "Chưa được cấp quyền")
            compare(state.systemImage, "lock")
            compare(state.message, "Tài khoản của bạn chưa có quyền xem hội thoại trong workspace này. Liên hệ quản trị viên.")

            const menu = openAccountMenu(view)
            verify(findChild(view, "workspaceHeader").visible)
            compare(findChild(view, "workspaceHeader").text, "Workspace")
            compare(menu.itemAt(1).text, "Tiệm Bánh Lan")
            compare(menu.itemAt(1).symbol, "")
            compare(menu.itemAt(2).text, "Cửa hàng Phố Huế")
            compare(menu.itemAt(2).symbol, "checkmark")
            const account = findChild(view, "accountRow")
            compare(account.text, harness.email)
            verify(!account.enabled)
            const signOut = findChild(view, "signOutRow")
            compare(signOut.text, "Đăng xuất")
            compare(signOut.symbol, "rectangle.portrait.and.arrow.right")
            verify(signOut.destructive)

            menu.itemAt(1).triggered()
            tryCompare(view.controller, "state", MainViewController.Shell)
        }

        function test_theAccountMenuSignsOut() {
            const view = signedIn()
            harness.grant("ws-team", [])
            select("ws-team")
            tryCompare(view.controller, "state", MainViewController.NoPermission)
            openAccountMenu(view)
            findChild(view, "signOutRow").triggered()
            tryCompare(harness.session, "phase", AppSession.SignedOut)
        }

        function test_noWorkspaceLeavesOnlyTheAccountAndSignOut() {
            harness.make(true)
            harness.setWorkspaces([])
            verify(harness.signIn() === false) // no workspace to select
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.NoWorkspace)
            const state = findChild(view, "noWorkspaceState")
            compare(state.title, "Chưa có workspace")
            compare(state.systemImage, "building.2")
            compare(state.message, "Tài khoản của bạn chưa thuộc workspace nào. Vui lòng liên hệ quản trị viên của doanh nghiệp.")
            const menu = openAccountMenu(view)
            verify(!findChild(view, "workspaceHeader").visible)
            compare(menu.count, 3) // the hidden header, the e-mail, sign-out
            verify(findChild(view, "accountRow").visible)
        }

        function test_aLoadErrorOffersRetryAndSignOut() {
            harness.make(true)
            harness.failLogin(500, "Máy chủ bận")
            harness.signIn()
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.LoadError)
            const state = findChild(view, "loadErrorState")
            compare(state.title, "Không tải được dữ liệu")
            compare(state.systemImage, "wifi.exclamationmark")
            compare(state.message, "Máy chủ bận")
            compare(findChild(view, "signOutButton").text, "Đăng xuất")
            const retry = findChild(view, "retryButton")
            compare(retry.text, "Thử lại")

            harness.setWorkspaces(["ws-own", "Tiệm Bánh Lan"])
            mouseClick(retry)
            tryCompare(view.controller, "state", MainViewController.Shell, 5000)
        }
    }
}
