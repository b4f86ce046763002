import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The order detail over a real session on the fake service: its sections, the status menu, the shipping
// rows and the ship sheet, the payment section's QR and sending, and the alerts.
Item {
    id: root
    width: 600
    height: 1400

    Component {
        id: detailComponent
        OrderDetailView { anchors.fill: parent }
    }
    Component {
        id: screenComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: true }
    }
    Component {
        id: valueRowComponent
        ValueRow { width: 240; title: "Số tài khoản" }
    }
    Component {
        id: narrowComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: false }
    }

    TestCase {
        name: "OrderDetail"
        when: windowShown

        // A number, code or id that does not fit is cut short, never broken inside; words still wrap.
        function test_aValueOfOneWordIsNeverBrokenInside_data() {
            return [
                { tag: "an account number", value: "00710001234567890123456789", selectable: false, lines: 1, cut: true },
                { tag: "a selectable number", value: "00710001234567890123456789", selectable: true, lines: 1 },
                { tag: "a short number", value: "0071000123", selectable: false, lines: 1, cut: false },
                { tag: "words", value: "Giao trước 10 giờ sáng, gọi trước khi đến", selectable: false, lines: 2 },
            ]
        }
        function test_aValueOfOneWordIsNeverBrokenInside(data) {
            const row = createTemporaryObject(valueRowComponent, root, { value: data.value, selectable: data.selectable })
            waitForItemPolished(row)
            const text = findChild(row, data.selectable ? "rowSelectable" : "rowValue")
            if (data.lines === 1)
                compare(text.lineCount, 1)
            else
                verify(text.lineCount >= data.lines, "wrapped into " + text.lineCount + " lines")
            if (data.cut !== undefined)
                compare(text.truncated, data.cut)
        }

        readonly property string fullOrder: JSON.stringify({
            id: "o-1", order_number: "123", status: "pending", total: 90000, discount_amount: 10000,
            subtotal: 0, order_type: "pickup", customer_id: "c-1", chat_conversation_id: "conv-1",
            line_items: [{ product_name_snapshot: "Bánh mì", unit_price_snapshot: 25000, quantity: 3,
                           topping_selections: [{ id: "t1", name: "Pate", price: 0 },
                                                { id: "t2", name: "Trứng", price: 5000 }] }],
            shipping: { carrier: "Ahamove", service: "Bike", state: "delivering", fee: 22000,
                        tracking_url: "https://track.example/o-1", channel_id: "ch-1" }
        })

        function init() {
            root.width = 600
            root.height = 1400
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serve("GET", "/api/shipping/options", 200, '[{"id":"ch-1","name":"Ahamove","provider":"ahamove"}]')
            SessionHarness.serve("GET", "/api/customers/c-1", 200, '{"id":"c-1","name":"Lan","address":"12 Hàng Bạc","conversations":[]}')
            SessionHarness.serve("GET", "/api/customer-fields", 200, "[]")
        }

        function open(orderJson) {
            SessionHarness.serve("GET", "/api/orders/o-1", 200, orderJson)
            const view = createTemporaryObject(detailComponent, root, { orderId: "o-1" })
            verify(view)
            tryVerify(() => findChild(view, "orderNumber").text !== "", 10000)
            return view
        }
        function textOf(item, name) { return findChild(item, name).text }
        function rowValue(item, name) { return findChild(findChild(item, name), "rowValue").text }

        function test_sectionsOfAnOrder() {
            const view = open(fullOrder)
            compare(textOf(view, "orderNumber"), "123")
            verify(!findChild(view, "createdAt").visible, "no date, no time line")
            compare(rowValue(view, "orderType"), "Đến lấy")
            compare(textOf(view, "lineName"), "Bánh mì × 3")
            compare(textOf(view, "lineAmount"), "75.000₫")
            const toppings = []
            for (let i = 0; i < view.rows.lines[0].toppings.length; ++i)
                toppings.push(view.rows.lines[0].toppings[i])
            compare(toppings, ["+ Pate", "+ Trứng (5.000₫)"])
            compare(rowValue(view, "subtotal"), "100.000₫")
            compare(rowValue(view, "discount"), "-10.000₫")
            compare(rowValue(view, "total"), "90.000₫")
            verify(findChild(view, "customerLink").visible)
            verify(!findChild(view, "customerName").visible)
            tryCompare(findChild(view, "customerAddress"), "visible", true)
            compare(rowValue(view, "customerAddress"), "12 Hàng Bạc")
            verify(findChild(view, "paymentLoader").active)
            verify(findChild(view, "statusMenuButton").visible)
            verify(!findChild(view, "noteSection").visible)
        }

        // Each line's amount on its own row, its toppings under it, and the lines and the totals after one
        // another without overlapping, whichever lines have toppings.
        function test_linesWithToppingsStayInTheirRows() {
            const view = open(JSON.stringify({
                id: "o-1", order_number: "124", status: "pending", total: 1481000, order_type: "pickup",
                line_items: [
                    { product_name_snapshot: "Bánh su kem", unit_price_snapshot: 12000, quantity: 3 },
                    { product_name_snapshot: "Bánh kem sinh nhật", unit_price_snapshot: 355000, quantity: 4,
                      topping_selections: [{ id: "t1", name: "Nến số", price: 5000 },
                                           { id: "t2", name: "Thiệp", price: 0 }] },
                    { product_name_snapshot: "Bánh mì thịt nướng", unit_price_snapshot: 25000, quantity: 1 },
                ]
            }))
            const list = findChild(view, "lineList")
            const lines = []
            for (let i = 0; i < list.children.length; ++i) {
                if (list.children[i].objectName === "line")
                    lines.push(list.children[i])
            }
            compare(lines.length, 3)
            // Laid out: every line placed at its width with its rows.
            tryVerify(() => list.width > 0 && lines.every(line => line.width === list.width && line.height > 0))
            for (const line of lines)
                waitForItemPolished(line)
            waitForItemPolished(list)
            lines.sort((a, b) => a.y - b.y)
            const at = item => item.mapToItem(view, 0, 0).y
            for (let i = 0; i < lines.length; ++i) {
                const name = findChild(lines[i], "lineName")
                const amount = findChild(lines[i], "lineAmount")
                compare(name.text.split(" × ")[0], view.rows.lines[i].name)
                compare(amount.text, view.rows.lines[i].amount)
                verify(amount.text !== "")
                verify(at(amount) >= at(name) - 1 && at(amount) + amount.height <= at(name) + name.height + 1,
                       "amount of line " + i + " beside its name")
                const toppings = []
                for (let j = 0; j < lines[i].children.length; ++j) {
                    const child = lines[i].children[j]
                    if (child.objectName === "topping") {
                        verify(at(child) >= at(name) + name.height, "topping under its line")
                        verify(at(child) + child.height <= at(lines[i]) + lines[i].height, "topping inside its line")
                        toppings.push(child.text)
                    }
                }
                compare(toppings.length, view.rows.lines[i].toppings.length)
                if (i > 0)
                    verify(at(lines[i]) >= at(lines[i - 1]) + lines[i - 1].height, "line " + i + " after the one before")
            }
            const last = lines[lines.length - 1]
            verify(at(findChild(view, "subtotal")) >= at(last) + last.height, "the totals after the lines")
        }

        function test_walkInCancelledAndFreeOrders() {
            const cancelled = open(JSON.stringify({ id: "o-1", order_number: "7", status: "cancelled", total: 50000 }))
            compare(rowValue(cancelled, "customerName"), "Khách vãng lai")
            verify(!findChild(cancelled, "customerLink").visible)
            verify(!findChild(cancelled, "paymentLoader").active, "no payment section when cancelled")
            verify(!findChild(cancelled, "infoSection").visible)
            cancelled.destroy()
            const free = open(JSON.stringify({ id: "o-1", order_number: "8", status: "pending", total: 0,
                                               note: "Ít đá", order_type: "boat" }))
            verify(!findChild(free, "paymentLoader").active, "no payment section at total 0")
            verify(findChild(free, "infoSection").visible, "a type outside the table keeps the section")
            verify(!findChild(free, "orderType").visible)
            verify(findChild(free, "noteSection").visible)
        }

        function test_noStatusMenuWithoutTheManageRight() {
            verify(SessionHarness.signIn("", "ws-team", [{
                method: "GET", path: "/api/workspaces/*/members",
                body: '[{"id":"m-2","user":{"id":"u-lan"},"permissions":["orders:view"],"groups":[]}]' }]))
            SessionHarness.serve("GET", "/api/customers/c-1", 200, '{"id":"c-1","name":"Lan"}')
            SessionHarness.serve("GET", "/api/customer-fields", 200, "[]")
            const view = open(fullOrder)
            verify(!findChild(view, "statusMenuButton").visible)
            verify(!findChild(view, "cancelShipping").visible)
            verify(!findChild(view, "shipButton").visible)
            compare(SessionHarness.requestCount("GET", "/api/shipping/options"), 0)
        }

        function test_statusMenuChangesAndShowsErrors() {
            SessionHarness.serve("GET", "/api/orders", 200, '{"orders":[' + fullOrder + '],"total":1}')
            SessionHarness.serve("GET", "/api/orders/o-1", 200, fullOrder)
            const screen = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(screen, "orderList") !== null && findChild(screen, "orderList").count === 1, 10000)
            screen.controller.select("o-1")
            tryVerify(() => findChild(screen, "orderDetail") !== null)
            const view = findChild(screen, "orderDetail")
            tryCompare(findChild(view, "statusMenuButton"), "visible", true)
            const menu = findChild(view, "statusMenu")
            mouseClick(findChild(view, "statusMenuButton"))
            tryCompare(menu, "opened", true)
            verify(menu.count >= 2)
            let pending = -1
            let other = -1
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === "status_pending")
                    pending = i
                else if (other < 0)
                    other = i
            }
            verify(menu.itemAt(pending).checked, "the order's status is ticked")
            verify(!menu.itemAt(other).checked)

            SessionHarness.serve("PATCH", "/api/orders/o-1/status", 403, '{"message":"Không có quyền đổi"}')
            menu.itemAt(other).triggered()
            tryCompare(findChild(view, "errorAlert"), "opened", true)
            compare(findChild(findChild(view, "errorAlert"), "alertMessage").text, "Không có quyền đổi")
            mouseClick(findChild(findChild(view, "errorAlert"), "alertClose"))
            tryCompare(view.controller, "hasError", false)

            const done = JSON.parse(fullOrder)
            done.status = "completed"
            SessionHarness.serve("PATCH", "/api/orders/o-1/status", 200, JSON.stringify(done))
            menu.itemAt(other).triggered()
            tryCompare(findChild(view, "statusBadge"), "raw", "completed")
        }

        function test_shippingRowsTrackingAndCancel() {
            const view = open(fullOrder)
            tryCompare(findChild(view, "cancelShipping"), "visible", true)
            compare(rowValue(view, "shippingUnit"), "Ahamove · Bike")
            compare(rowValue(view, "shippingState"), "delivering")
            compare(rowValue(view, "shippingFee"), "22.000₫")
            verify(!findChild(view, "shipButton").visible, "an active shipment is not booked again")
            findChild(view, "trackingLink").clicked()
            compare(SessionHarness.openedPages(), ["https://track.example/o-1"])

            SessionHarness.serve("POST", "/api/shipping/orders/o-1/cancel", 422, '{"message":"Đơn đã lấy hàng"}')
            findChild(view, "cancelShipping").clicked()
            tryCompare(findChild(view, "errorAlert"), "opened", true)
            compare(findChild(findChild(view, "errorAlert"), "alertMessage").text, "Đơn đã lấy hàng")
            mouseClick(findChild(findChild(view, "errorAlert"), "alertClose"))
            tryCompare(view.controller, "hasError", false)

            const cancelled = JSON.parse(fullOrder)
            cancelled.shipping.state = "cancelled"
            SessionHarness.serve("POST", "/api/shipping/orders/o-1/cancel", 200, JSON.stringify(cancelled))
            findChild(view, "cancelShipping").clicked()
            tryCompare(findChild(view, "shipButton"), "visible", true)
            verify(!findChild(view, "cancelShipping").visible)
        }

        function test_fileTrackingAddressIsHidden() {
            const order = JSON.parse(fullOrder)
            order.shipping.tracking_url = "file:///etc/passwd"
            const view = open(JSON.stringify(order))
            verify(!findChild(view, "trackingLink").visible)
        }

        function test_shipSheetBookingReplacesTheOrder() {
            const order = JSON.parse(fullOrder)
            delete order.shipping
            const view = open(JSON.stringify(order))
            tryCompare(findChild(view, "shipButton"), "visible", true)
            findChild(view, "shipButton").clicked()
            tryVerify(() => view.shipModel !== null)
            const model = view.shipModel
            tryCompare(model, "address", "12 Hàng Bạc", 10000, "the customer's address fills the sheet")
            SessionHarness.serve("POST", "/api/shipping/orders/o-1/quote", 200, JSON.stringify({
                provider_name: "Ahamove", quotes: [{ id: "q1", carrier: "Ahamove", service: "Bike", fee: 22000 }] }))
            const booked = JSON.parse(fullOrder)
            booked.shipping.state = "created"
            SessionHarness.serve("POST", "/api/shipping/orders/o-1/ship", 200, JSON.stringify(booked))
            model.weight = "1"
            model.startLoadQuotes()
            tryVerify(() => model.hasQuotes)
            model.pickedId = "q1"
            model.startShip()
            tryCompare(findChild(view, "shippingSection"), "visible", true)
            compare(rowValue(view, "shippingState"), "created")
            verify(!findChild(view, "shipButton").visible)
        }

        function test_paymentGenerateAndSend() {
            const order = JSON.parse(fullOrder)
            delete order.shipping
            const view = open(JSON.stringify(order))
            tryVerify(() => findChild(view, "generateButton") !== null && findChild(view, "generateButton").visible)
            const withQR = JSON.parse(JSON.stringify(order))
            withQR.payment_code = "PAY123"
            withQR.payment_qr = { url: "not a url", amount: 90000, content: "DH123", bank_name: "VCB",
                                  account_no: "0011", account_name: "" }
            SessionHarness.serve("POST", "/api/orders/o-1/payment-qr", 200, JSON.stringify(withQR))
            findChild(view, "generateButton").clicked()
            tryCompare(findChild(view, "qrBlock"), "visible", true)
            compare(rowValue(view, "paymentCode"), "PAY123")
            verify(findChild(view, "qrFailed").visible, "an address that does not read is a failed image")
            verify(!findChild(view, "accountName").visible)
            compare(rowValue(view, "qrAmount"), "90.000₫")

            SessionHarness.serve("POST", "/api/conversations/conv-1/messages", 500, '{"message":"Lỗi máy chủ"}')
            findChild(view, "sendButton").clicked()
            tryVerify(() => findChild(view, "paymentError").visible)
            verify(findChild(view, "paymentError").text.indexOf("Chưa gửi được mã QR cho khách: ") === 0)
        }

        function test_paymentWithoutAChatCannotBeSent() {
            const order = JSON.parse(fullOrder)
            delete order.shipping
            delete order.chat_conversation_id
            order.payment_qr = { url: "not a url", amount: 90000, content: "DH123", bank_name: "VCB",
                                 account_no: "0011", account_name: "" }
            const view = open(JSON.stringify(order))
            tryCompare(findChild(view, "qrBlock"), "visible", true)
            verify(findChild(view, "noChat").visible)
            compare(findChild(view, "noChat").text, "Khách hàng chưa có kênh chat để gửi mã QR")
            verify(!findChild(view, "sendButton").visible)
        }

        function test_printWithoutPrintersExplains() {
            const view = open(fullOrder)
            mouseClick(findChild(view, "printButton"))
            tryCompare(findChild(view, "printNote"), "opened", true)
            compare(findChild(findChild(view, "printNote"), "alertMessage").text,
                    "Chưa thêm máy in. Vào Hồ sơ → Máy in để thêm.")
        }

        function test_customerScreenLoadsFailsAndRetries() {
            const view = open(fullOrder)
            SessionHarness.serveHeld("GET", "/api/customers/c-1", 500, '{"message":"Máy chủ bận"}')
            findChild(view, "customerLink").clicked()
            tryVerify(() => findChild(view, "orderCustomerView") !== null)
            const page = findChild(view, "orderCustomerView")
            verify(findChild(page, "customerSpinner").visible)
            SessionHarness.releaseHeld()
            tryCompare(findChild(page, "customerLoadError"), "visible", true)
            compare(findChild(page, "customerLoadError").message, "Máy chủ bận")

            SessionHarness.serve("GET", "/api/customers/c-1", 200, '{"id":"c-1","name":"Lan","conversations":[]}')
            SessionHarness.serve("GET", "/api/labels", 500, '{"message":"x"}')
            findChild(page, "customerRetry").clicked()
            tryVerify(() => findChild(page, "customerDetailView") !== null, 10000)
            verify(!findChild(page, "customerLoadError").visible, "a failed labels call still shows the customer")
            findChild(page, "customerBackButton").clicked()
            tryVerify(() => findChild(view, "orderCustomerView") === null)
        }

        function save(item, name) {
            waitForRendering(item)
            let saved = false
            item.Window.window.contentItem.grabToImage(result => {
                saved = result.saveToFile(TestSupport.screenshotPath(name))
            })
            tryVerify(() => saved, 5000, name)
        }

        function test_screenshots() {
            const order = JSON.parse(fullOrder)
            order.created_at = "2026-03-01T08:30:00Z"
            order.note = "Giao trước 11 giờ, gọi trước khi tới."
            order.payment_code = "DH123PAY"
            order.payment_qr = { url: SessionHarness.servePicture("/qr/o-1.png"), amount: 90000, content: "DH123 Chi Lan",
                                 bank_name: "Vietcombank", account_no: "0011 0023 4567", account_name: "TIEM BANH LAN" }
            order.options = [{ key: "gio_giao", name: "Giờ giao", value: "10:30" }]
            order.customer_name_snapshot = "Chị Lan"
            order.customer_phone_snapshot = "0901234567"
            const json = JSON.stringify(order)
            SessionHarness.serve("GET", "/api/orders", 200, '{"orders":[' + json + '],"total":1}')
            SessionHarness.serve("GET", "/api/orders/o-1", 200, json)
            root.width = 1100
            root.height = 900
            const wide = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(wide, "orderList") !== null && findChild(wide, "orderList").count === 1, 10000)
            wide.controller.select("o-1")
            tryVerify(() => findChild(wide, "orderDetail") !== null)
            const detail = findChild(wide, "orderDetail")
            tryCompare(findChild(detail, "qrImage"), "phase", CachedImage.Success, 10000)
            save(detail, "order-detail-wide")
            wide.destroy()

            root.width = 480
            const narrow = createTemporaryObject(narrowComponent, root)
            tryVerify(() => findChild(narrow, "orderList") !== null && findChild(narrow, "orderList").count === 1, 10000)
            findChild(narrow, "ordersPane").opened("o-1")
            tryVerify(() => findChild(narrow, "orderPage") !== null)
            const page = findChild(narrow, "orderPage")
            tryCompare(findChild(page, "customerAddress"), "visible", true)
            findChild(page, "detailScroll").contentY = 700
            save(page, "order-detail-narrow")
            root.width = 600
            root.height = 1400
        }
    }
}
