import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The orders screen over a real session on the fake service: paging, search, status chips, the range and
// sort menus, the overlay states, rows and badges, and the fields sheet.
Item {
    id: root
    width: 1000
    height: 720

    Component {
        id: screenComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: width >= 700 }
    }
    Component {
        id: badgeComponent
        StatusBadge {}
    }

    TestCase {
        name: "Orders"
        when: windowShown

        readonly property string list: "/api/orders"

        function init() {
            root.width = 1000
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function screen() {
            const s = createTemporaryObject(screenComponent, root)
            verify(s)
            return s
        }
        function loaded(s, count) {
            tryVerify(() => findChild(s, "orderList") !== null)
            const l = findChild(s, "orderList")
            tryCompare(l, "count", count)
            waitForItemPolished(l)
            return l
        }
        function rowAt(l, index) {
            l.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => l.itemAtIndex(index) !== null)
            return l.itemAtIndex(index)
        }
        function drawingAt(l, index) { return findChild(rowAt(l, index), "orderRowDrawing") }
        function queries() { return SessionHarness.queries("GET", list) }
        function expectQueries(expected, message) {
            tryVerify(() => queries().length >= expected.length, 5000, message)
            compare(queries(), expected, message)
        }
        function typeText(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }
        function textOf(item, name) { return findChild(item, name).text }
        // An entry of one of the list's menus, by name.
        function menuEntry(s, menuName, name) {
            const menu = findChild(s, menuName)
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === name)
                    return menu.itemAt(i)
            }
            return null
        }

        function test_pagingCountAndFieldsButton() {
            SessionHarness.serveOrders(60, 2)
            const s = screen()
            const l = loaded(s, 25)
            compare(textOf(s, "countLabel"), "60 đơn")
            compare(textOf(s, "fieldsButton"), "Hiển thị (0/2)")
            rowAt(l, 16)
            rowAt(l, 17)
            expectQueries(["page=1&limit=25", "page=2&limit=25"])
            compare(l.count, 25, "the second page is on its way")
            SessionHarness.releaseHeld()
            tryCompare(l, "count", 50)
            rowAt(l, 30)
            compare(queries(), ["page=1&limit=25", "page=2&limit=25"], "rows before count-8 ask for nothing")
            // Rows handed on as the list scrolls back and forth draw the order they now hold.
            for (const i of [40, 2, 35, 0]) {
                const drawing = drawingAt(l, i)
                const n = String(i + 1).padStart(4, "0")
                compare(drawing.orderNumber, "DH" + n)
                verify(drawing.drawnTexts.indexOf("Khách " + (i + 1)) >= 0, drawing.drawnTexts)
            }
        }

        function test_searchChipsRangeAndSort() {
            SessionHarness.serveOrders(20)
            const s = screen()
            loaded(s, 20)
            expectQueries(["page=1&limit=25"])

            typeText(findChild(s, "searchField"), " DH0001 ")
            keyClick(Qt.Key_Return)
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=DH0001"], "trimmed search")
            const field = findChild(s, "searchField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=DH0001", "page=1&limit=25"],
                          "emptying the field reloads")

            verify(findChild(s, "chipAll").selected)
            mouseClick(findChild(s, "chip_pending"))
            tryVerify(() => SessionHarness.lastQuery("GET", list) === "page=1&limit=25&status=pending")
            verify(findChild(s, "chip_pending").selected)
            verify(!findChild(s, "chipAll").selected)
            const before = queries().length
            mouseClick(findChild(s, "chip_pending"))
            mouseClick(findChild(s, "chipAll"))
            tryVerify(() => queries().length === before + 1)
            compare(SessionHarness.lastQuery("GET", list), "page=1&limit=25")

            menuEntry(s, "rangeMenu", "range_1").triggered()
            tryVerify(() => SessionHarness.lastQuery("GET", list).indexOf("from=") >= 0)
            menuEntry(s, "rangeMenu", "range_0").triggered()
            tryVerify(() => SessionHarness.lastQuery("GET", list) === "page=1&limit=25")

            menuEntry(s, "sortMenu", "sort_total").triggered()
            tryVerify(() => SessionHarness.lastQuery("GET", list) === "page=1&limit=25&sort=total&dir=desc",
                      5000, "a field keeps the direction")
            compare(textOf(s, "sortButton"), "Tổng tiền ↓")
            menuEntry(s, "sortMenu", "sortDefault").triggered()
            tryVerify(() => SessionHarness.lastQuery("GET", list) === "page=1&limit=25")
        }

        // Every entry of the sort menu shows whole, the last, longest one too, and a click on it sorts.
        function test_theSortMenuShowsEveryEntryWhole() {
            SessionHarness.serveOrders(20)
            const s = screen()
            loaded(s, 20)
            const button = findChild(s, "sortButton")
            waitForRendering(button)
            mouseClick(button)
            const menu = findChild(s, "sortMenu")
            tryVerify(() => menu.opened)
            waitForItemPolished(menu.contentItem)
            verify(TestSupport.nextFrame(menu.contentItem))
            const last = menuEntry(s, "sortMenu", "sortDefault")
            compare(last.text, "Mặc định (thời gian tạo, mới nhất trước)")
            for (let i = 0; i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (!(entry instanceof MenuItem))
                    continue
                const needs = entry.contentItem.implicitWidth + entry.leftPadding + entry.rightPadding
                verify(needs <= entry.width + 0.5, entry.text + ": " + needs + " in " + entry.width)
            }
            const at = menu.contentItem.mapToItem(null, 0, 0)
            verify(at.x >= 0 && at.x + menu.contentItem.width <= root.Window.window.width, "inside the window")
            mouseClick(last)
            tryVerify(() => !menu.visible)
            compare(textOf(s, "sortButton"), "Thời gian tạo ↓")
        }

        function test_overlays_data() {
            return [
                { tag: "no orders", body: '{"orders":[],"total":0}', status: 200, search: "",
                  state: "emptyState", title: "Chưa có đơn hàng" },
                { tag: "spaces only", body: '{"orders":[],"total":0}', status: 200, search: "  ",
                  state: "emptyState", title: "Không có đơn phù hợp" },
                { tag: "failed", body: '{"message":"Máy chủ bận"}', status: 500, search: "",
                  state: "errorState", title: "Không tải được" },
            ]
        }
        function test_overlays(data) {
            SessionHarness.serve("GET", list, data.status, data.body)
            const s = screen()
            s.controller.model.search = data.search
            const state = findChild(s, data.state)
            tryVerify(() => state.visible)
            compare(state.title, data.title)
            if (data.state === "errorState") {
                SessionHarness.serveOrders(3)
                mouseClick(findChild(s, "retryButton"))
                loaded(s, 3)
                tryVerify(() => !state.visible)
            }
        }

        function test_failedReloadOverRowsChangesNothing() {
            SessionHarness.serveOrders(3)
            const s = screen()
            const l = loaded(s, 3)
            SessionHarness.serve("GET", list, 500, '{"message":"Máy chủ bận"}')
            s.controller.refresh()
            tryVerify(() => !s.controller.refreshing)
            compare(l.count, 3)
            verify(!findChild(s, "errorState").visible)
            verify(!findChild(s, "loadingSpinner").visible)
        }

        function test_rows() {
            SessionHarness.serve("GET", list, 200, JSON.stringify({ total: 3, orders: [
                { id: "a", order_number: "<b>DH1</b>", status: "pending", total: 125000 },
                { id: "b", order_number: "DH2", status: "x", total: 0, order_type: "boat",
                  created_at: "2026-03-01T08:00:00Z", customer_name: "Lan" },
                { id: "c", order_number: "DH3", status: "pending", total: 0, order_type: "dine_in",
                  created_at: "2026-03-01T08:00:00Z", line_items: [{ quantity: 2 }] },
            ] }))
            const s = screen()
            const l = loaded(s, 3)
            // The row is drawn by one item: its texts are drawn as they came, never read as markup.
            const a = drawingAt(l, 0)
            compare(a.drawnTexts, ["<b>DH1</b>", "Chờ xử lý", "Khách vãng lai", "125.000₫"], "no createdAt: two lines")
            const b = drawingAt(l, 1)
            verify(b.dateLine.endsWith(" · 0 sản phẩm"))
            verify(b.drawnTexts.indexOf(b.dateLine) >= 0)
            verify(b.implicitHeight > a.implicitHeight, "the date line takes its own room")
            const c = drawingAt(l, 2)
            verify(c.dateLine.endsWith(" · 1 sản phẩm · Tại bàn"))
            verify(c.drawnTexts.indexOf(c.dateLine) >= 0)
            compare(b.statusName, "x")
            verify(b.drawnTexts.indexOf("x") >= 0)
            // The picked order's row is highlighted, only while it holds that order.
            verify(!a.selected)
            a.selectedId = "a"
            verify(a.selected)
            verify(rowAt(l, 0).highlighted)
            a.selectedId = "b"
            verify(!a.selected)
            verify(!rowAt(l, 0).highlighted)
        }

        function test_badge_data() {
            return [
                { tag: "built-in", raw: "pending", label: "Chờ xử lý", color: "#f59e0b" },
                { tag: "unknown key", raw: "Pending", label: "Pending", color: "#8e8e93" },
            ]
        }
        function test_badge(data) {
            const s = screen()
            const badge = createTemporaryObject(badgeComponent, root,
                                                { raw: data.raw, statuses: s.controller.menus.statuses })
            compare(badge.label, data.label)
            verify(Qt.colorEqual(badge.tint, data.color))
            compare(badge.color.a.toFixed(2), "0.15")
        }

        function test_fieldsSheet() {
            SessionHarness.serveOrders(3)
            const s = screen()
            const l = loaded(s, 3)
            tryCompare(s.controller, "workspaceLoaded", true)
            // What the first order draws without extra lines.
            const plain = Array.from(drawingAt(l, 0).drawnTexts)
            mouseClick(findChild(s, "fieldsButton"))
            const popup = findChild(s, "fieldsSheet")
            tryVerify(() => popup.opened)
            const sheet = popup.contentItem
            verify(findChild(sheet, "customHeader").visible)
            findChild(sheet, "field_builtin:phone").clicked()
            findChild(sheet, "field_option:table").clicked()
            compare(textOf(sheet, "limitText"), "Chọn tối đa 2 trường (đã chọn 2). Hiện dưới mỗi đơn trong danh sách.")
            findChild(sheet, "field_builtin:note").clicked()
            verify(popup.limitHit)
            compare(s.controller.listFields, ["builtin:phone", "option:table"])
            findChild(sheet, "field_builtin:phone").clicked()
            verify(!popup.limitHit)
            compare(findChild(findChild(sheet, "field_option:table"), "positionText").text, "1")
            compare(drawingAt(l, 0).drawnTexts, plain, "the order has no table option")
            findChild(sheet, "field_builtin:phone").clicked()
            tryCompare(drawingAt(l, 0), "drawnTexts", plain.concat(["Điện thoại khách: 0900000001"]))
            popup.close()
            s.controller.listFields = []
        }


        function test_noCustomSectionWithoutActiveOptions() {
            SessionHarness.serveOrders(3)
            SessionHarness.serve("GET", "/api/order-options", 200,
                                 '[{"id":"d1","key":"table","name":"Số bàn","active":false}]')
            const s = screen()
            loaded(s, 3)
            tryCompare(s.controller, "workspaceLoaded", true)
            const popup = findChild(s, "fieldsSheet")
            popup.open()
            tryVerify(() => popup.opened)
            verify(!findChild(popup.contentItem, "customHeader").visible)
            verify(findChild(popup.contentItem, "field_option:table") === null)
            verify(findChild(popup.contentItem, "field_builtin:note") !== null)
            popup.close()
        }

        function test_withoutViewTheCreateButtonStays() {
            verify(SessionHarness.signIn("", "ws-team", [{ method: "GET", path: "/api/workspaces/ws-team/members",
                body: '[{"id":"m-2","user":{"id":"u-lan"},"permissions":["orders:manage"],"groups":[]}]' }]))
            const s = screen()
            tryVerify(() => findChild(s, "noPermission") !== null && findChild(s, "noPermission").visible)
            compare(findChild(s, "noPermission").title, "Chưa được cấp quyền")
            verify(findChild(s, "createButton").visible)
            verify(findChild(s, "orderList") === null)
            mouseClick(findChild(s, "createButton"))
            verify(s.controller.showCreate)
        }

        function test_aSpinnerRowEndsTheListWhileAPageLoads() {
            // Held from the second page on, from the start: the list may ask for it as soon as the first shows.
            SessionHarness.serveOrders(60, 2)
            const s = screen()
            const l = loaded(s, 25)
            rowAt(l, 24)
            tryVerify(() => findChild(s, "moreSpinner").visible)
            SessionHarness.releaseHeld()
            tryVerify(() => !findChild(s, "moreSpinner").visible)
        }

        function save(item, name) {
            let saved = false
            item.Window.window.contentItem.grabToImage(result => {
                saved = result.saveToFile(TestSupport.screenshotPath(name))
            })
            tryVerify(() => saved, 5000, name)
        }

        function test_screenshots() {
            SessionHarness.serveOrders(60, 2) // the first page only, however far the list looks ahead
            const s = screen()
            const l = loaded(s, 25)
            tryCompare(s.controller, "workspaceLoaded", true)
            s.controller.listFields = ["builtin:phone", "builtin:type"]
            s.controller.select("o-002")
            save(s, "orders-wide")
            mouseClick(findChild(s, "fieldsButton"))
            tryVerify(() => findChild(s, "fieldsSheet").opened)
            save(s, "orders-fields-sheet")
            findChild(s, "fieldsSheet").close()
            tryVerify(() => !findChild(s, "fieldsSheet").visible)

            root.width = 480
            tryVerify(() => findChild(s, "ordersStack") !== null)
            tryVerify(() => findChild(s, "orderList") !== null && findChild(s, "orderList").count >= 25)
            waitForItemPolished(findChild(s, "orderList"))
            save(s, "orders-narrow")
            s.controller.listFields = []
        }
    }
}
