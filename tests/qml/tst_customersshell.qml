import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The customers tab inside the main view: one screen per workspace, the permission gates and the calls
// badge from the main view's call-queue model.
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
        name: "CustomersShell"
        when: windowShown

        function customersTab() {
            harness.make(true)
            verify(harness.signIn())
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            view.controller.tab = MainViewController.Customers
            return view
        }
        function screenOf(view) {
            tryVerify(() => findChild(view, "customersScreen") !== null)
            return findChild(view, "customersScreen")
        }

        function test_eachWorkspaceGetsAFreshScreenAndViewModel() {
            const view = customersTab()
            const first = screenOf(view)
            const firstModel = first.screenState.model
            verify(firstModel)
            harness.grant("ws-team", ["contacts:view", "contacts:manage", "inbox:view"])
            verify(harness.select("ws-team"))
            view.controller.tab = MainViewController.Customers
            tryVerify(() => findChild(view, "customersScreen") !== null && findChild(view, "customersScreen") !== first)
            const second = findChild(view, "customersScreen")
            verify(second.screenState.model !== firstModel)
            compare(second.screenState.model.customers.count, 0)
        }

        function test_withoutViewPermissionTheReasonTheAddButtonAndTheCallsBadge() {
            const view = customersTab()
            harness.grant("ws-team", ["inbox:view", "contacts:manage"])
            verify(harness.select("ws-team"))
            view.controller.tab = MainViewController.Customers
            const screen = screenOf(view)
            const reason = findChild(screen, "noPermission")
            tryVerify(() => reason.visible)
            compare(reason.title, "Chưa được cấp quyền")
            compare(reason.message, "Tài khoản của bạn chưa có quyền xem khách hàng. Liên hệ quản trị viên.")
            verify(findChild(screen, "customerList") === null, "no list, so no request for it")
            verify(findChild(screen, "addCustomerButton").visible)

            const calls = findChild(screen, "callsButton")
            verify(calls.visible)
            verify(!findChild(screen, "callsBadge").visible)
            compare(calls.Accessible.name, "Danh sách cuộc gọi")
            harness.setCount("calls", 3)
            tryCompare(findChild(screen, "callsBadgeText"), "text", "3")
            verify(findChild(screen, "callsBadge").visible)
            compare(calls.Accessible.name, "Danh sách cuộc gọi, 3 đang chờ")
            harness.setCount("calls", 250)
            tryCompare(findChild(screen, "callsBadgeText"), "text", "250")

            // No call list yet: the button forgets nothing it cannot replace and shows the placeholder.
            mouseClick(calls)
            verify(screen.screenState.showCalls)
            verify(findChild(screen, "detailPlaceholder").visible)
        }

        function test_aPendingCallOpensTheCallStateAndIsCleared() {
            const view = customersTab()
            const screen = screenOf(view)
            view.controller.tab = MainViewController.Chats
            harness.session.pushRouter.pendingCallId = "call-7"
            tryCompare(view.controller, "tab", MainViewController.Customers)
            verify(screen.screenState.showCalls)
            compare(harness.session.pushRouter.pendingCallId, "")
        }
    }
}
