import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The order sheets and the order form over a real session on the fake service: the form's states, the cart,
// the product, topping and customer pickers with their typed searches on the session's clock, the customer
// and options sections, and orders made end to end from the orders screen and from a chat.
Item {
    id: root
    width: 900
    height: 800

    Component {
        id: sheetComponent
        OrderSheet {}
    }
    Component {
        id: newSheetComponent
        NewOrderSheet {}
    }
    Component {
        id: screenComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: true }
    }

    TestCase {
        name: "OrderForm"
        when: windowShown

        readonly property int replyTimeout: 30000
        readonly property string products: JSON.stringify([
            { id: "p1", name: "Bánh mì thịt", code: "BM01", unit: "ổ", price: 25000 },
            { id: "p2", name: "Trà sữa", price: 30000,
              toppings: [{ id: "t1", name: "Trân châu", price: 5000 }, { id: "t2", name: "Thạch", price: 0 },
                         { id: "t3", name: "Kem <b>", price: 10000 }, { id: "t4", name: "Ít đá", price: -2000 }] },
            { id: "p3", name: "Nước suối", price: 10000, is_active: true }])
        readonly property string options: JSON.stringify([
            { id: "d1", key: "table", name: "Số bàn", type: "number", required: true, applies_to: ["dine_in"] },
            { id: "d2", key: "size", name: "Cỡ", type: "select", values: ["Nhỏ", "Lớn"] },
            { id: "d3", key: "gift", name: "Gói quà", type: "boolean", required: true },
            { id: "d4", key: "day", name: "Ngày giao", type: "date" },
            { id: "d5", key: "at", name: "Giờ giao", type: "datetime", applies_to: ["delivery"] },
            { id: "d6", key: "memo", name: "Lời chúc", type: "DATE" },
            { id: "d7", key: "old", name: "Cũ", type: "text", active: false }])

        function init() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serve("GET", "/api/order-options", 200, options)
            SessionHarness.serve("GET", "/api/products", 200, products)
            SessionHarness.serve("GET", "/api/orders/customers/search", 200,
                                 '[{"id":"c1","name":"Chị Lan","phone":"0901234567","email":"lan@x.vn"},{"id":"c2","name":"Anh Tú"}]')
            SessionHarness.serve("POST", "/api/orders", 200,
                                 '{"id":"o9","order_number":"DH0099","total":75000,"customer_message":"Đơn DH0099"}')
            SessionHarness.serve("POST", "/api/conversations/cv1/messages", 200, '{}')
        }

        // Every sheet a test opened; each is closed before it is destroyed (an open popup destroyed with its
        // pictures leaves their textures behind in Qt 6.4).
        property var sheets: []
        function cleanup() {
            for (const s of sheets) {
                if (s && s.opened)
                    s.close()
            }
            tryVerify(() => sheets.every(s => !s || !s.visible))
            sheets = []
        }

        function present(component, properties) {
            const s = createTemporaryObject(component, root, properties || {})
            sheets.push(s)
            verify(s)
            s.open()
            tryCompare(s, "opened", true)
            tryVerify(() => s.host.model !== null)
            return s
        }
        function child(parentItem, name) {
            const found = findChild(parentItem.contentItem ?? parentItem, name)
            verify(found, name)
            return found
        }
        // Scrolls the form so that the item is on screen.
        function reveal(item) {
            for (let p = item.parent; p; p = p.parent) {
                if (p.objectName === "formState") {
                    const y = item.mapToItem(p.contentItem, 0, 0).y
                    if (y < p.contentY || y + item.height > p.contentY + p.height)
                        p.contentY = Math.max(0, Math.min(y - 20, p.contentHeight - p.height))
                    return
                }
            }
        }
        function tap(parentItem, name) {
            const item = child(parentItem, name)
            verify(item.visible && item.enabled, name + " can be tapped")
            reveal(item)
            mouseClick(item)
        }
        function typeText(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }
        function form(s) {
            tryVerify(() => findChild(s.contentItem, "formState") !== null)
            return findChild(s.contentItem, "orderForm")
        }
        // The product picker opened from the form, with its first results in.
        function productPicker(s) {
            tap(s, "addProductButton")
            const picker = findChild(form(s), "productPicker")
            tryCompare(picker, "opened", true)
            return picker
        }
        function pickerRow(picker, list, index) {
            const l = child(picker, list)
            tryVerify(() => l.itemAtIndex(index) !== null, replyTimeout)
            return l.itemAtIndex(index)
        }
        // The control's type without the style's QML type suffix.
        function kind(item) { return String(item).split("(")[0].split("_")[0] }
        function addPlain(s, index) {
            const picker = productPicker(s)
            mouseClick(pickerRow(picker, "productList", index))
            tryCompare(picker, "opened", false)
        }

        function test_emptyFormAndTitles() {
            const s = present(newSheetComponent)
            compare(child(s, "titleLabel").text, "Tạo đơn hàng")
            const f = form(s)
            compare(child(f, "cartHeader").text, "Giỏ hàng (0)")
            verify(child(f, "emptyCart").visible)
            verify(!child(f, "submitButton").enabled)
            compare(child(f, "submitLabel").text, "Tạo đơn")
            verify(!child(f, "aiDraftButton").visible, "no message id, no AI draft")
            verify(child(f, "customerSection").visible)
            verify(!child(f, "errorBanner").visible)

            const chat = present(sheetComponent, { conversationId: "cv1", lastMessageId: "m9" })
            verify(!child(form(chat), "customerSection").visible, "a chat's order belongs to its customer")
            verify(child(form(chat), "aiDraftButton").visible)
            const edit = present(sheetComponent, { conversationId: "cv1", editingOrderId: "o1" })
            compare(child(edit, "titleLabel").text, "Sửa đơn hàng")
        }

        function test_productPickerSearchesAsYouType() {
            SessionHarness.serveHeld("GET", "/api/products", 200, products)
            const s = present(newSheetComponent)
            const picker = productPicker(s)
            tryVerify(() => child(picker, "spinnerRow").visible, replyTimeout, "the empty text searches at once")
            verify(!child(picker, "emptyRow").visible)
            SessionHarness.releaseHeld()
            const first = pickerRow(picker, "productList", 0)
            verify(!child(picker, "spinnerRow").visible)
            compare(findChild(first, "detailLabel").text, "BM01 · ổ")
            compare(findChild(pickerRow(picker, "productList", 1), "detailLabel").text, "4 món phụ")
            compare(findChild(pickerRow(picker, "productList", 2), "detailLabel").text, "")
            compare(findChild(first, "trailingIcon").name, "plus.circle.fill")
            compare(findChild(pickerRow(picker, "productList", 1), "trailingIcon").name, "chevron.right")
            const before = SessionHarness.requestCount("GET", "/api/products")

            SessionHarness.serve("GET", "/api/products", 200, "[]")
            typeText(child(picker, "searchField"), "tra")
            SessionHarness.advanceClock(349)
            verify(!s.host.model.products.isSearching)
            compare(SessionHarness.requestCount("GET", "/api/products"), before)
            SessionHarness.advanceClock(1)
            verify(SessionHarness.waitForRequests("GET", "/api/products", before + 1))
            compare(SessionHarness.lastQuery("GET", "/api/products"), "active_only=true&limit=60&search=tra")
            tryVerify(() => child(picker, "emptyRow").visible, replyTimeout)
            compare(child(picker, "emptyRow").text, "Không có sản phẩm phù hợp")

            // "Đóng" keeps the text; the next opening searches for it again after the wait.
            tap(picker, "closeButton")
            tryCompare(picker, "opened", false)
            tap(form(s), "addProductButton")
            tryCompare(picker, "opened", true)
            compare(child(picker, "searchField").text, "tra")
            verify(!s.host.model.products.isSearching)
            SessionHarness.advanceClock(350)
            verify(SessionHarness.waitForRequests("GET", "/api/products", before + 2))
        }

        function test_productsAndToppingsIntoTheCart() {
            const s = present(newSheetComponent)
            addPlain(s, 0)
            const f = form(s)
            compare(child(f, "cartHeader").text, "Giỏ hàng (1)")

            const picker = productPicker(s)
            mouseClick(pickerRow(picker, "productList", 1))
            let toppings = child(picker, "toppingLoader").item
            tryCompare(toppings, "opened", true)
            compare(child(toppings, "confirmButton").text, "Thêm · 30.000₫")
            mouseClick(pickerRow(toppings, "toppingList", 0))
            compare(child(toppings, "confirmButton").text, "Thêm · 35.000₫")
            compare(findChild(pickerRow(toppings, "toppingList", 1), "priceLabel").text, "Miễn phí")
            // A negative price reads as free and still counts.
            compare(findChild(pickerRow(toppings, "toppingList", 3), "priceLabel").text, "Miễn phí")
            mouseClick(pickerRow(toppings, "toppingList", 3))
            compare(child(toppings, "confirmButton").text, "Thêm · 33.000₫")
            mouseClick(pickerRow(toppings, "toppingList", 3))
            tap(toppings, "cancelButton")
            tryVerify(() => child(picker, "toppingLoader").item === null)
            verify(picker.opened, "Hủy leaves the product picker open")
            compare(child(f, "cartHeader").text, "Giỏ hàng (1)")

            mouseClick(pickerRow(picker, "productList", 1))
            tryVerify(() => child(picker, "toppingLoader").item !== null)
            toppings = child(picker, "toppingLoader").item
            tryCompare(toppings, "opened", true)
            compare(child(toppings, "confirmButton").text, "Thêm · 30.000₫", "a fresh picker starts unticked")
            mouseClick(pickerRow(toppings, "toppingList", 2))
            mouseClick(pickerRow(toppings, "toppingList", 0))
            compare(child(toppings, "confirmButton").text, "Thêm · 45.000₫")
            tap(toppings, "confirmButton")
            tryCompare(picker, "opened", false)
            tryVerify(() => child(picker, "toppingLoader").item === null)

            compare(child(f, "cartHeader").text, "Giỏ hàng (2)")
            const line = child(f, "cartRow_1")
            compare(line.toppingLines, ["+ Trân châu (5.000₫)", "+ Kem <b> (10.000₫)"])
            compare(child(line, "toppingButton").text, "Sửa món phụ")
            verify(child(line, "toppingButton").visible)
            verify(!child(child(f, "cartRow_0"), "toppingButton").visible, "no toppings offered, no button")
            compare(child(f, "totalLabel").text, "70.000₫")

            // The line's own picker: its toppings ticked, "Lưu", and a change that merges nothing.
            tap(line, "toppingButton")
            tryVerify(() => findChild(f, "toppingLoader").item !== null)
            const edit = findChild(f, "toppingLoader").item
            tryCompare(edit, "opened", true)
            compare(child(edit, "confirmButton").text, "Lưu · 45.000₫")
            mouseClick(pickerRow(edit, "toppingList", 2))
            tap(edit, "confirmButton")
            tryVerify(() => findChild(f, "toppingLoader").item === null)
            compare(child(f, "cartRow_1").toppingLines, ["+ Trân châu (5.000₫)"])
            compare(child(f, "totalLabel").text, "60.000₫")

            // Nothing ticked: the line loses its toppings and offers to add some.
            tap(child(f, "cartRow_1"), "toppingButton")
            tryVerify(() => findChild(f, "toppingLoader").item !== null)
            const clear = findChild(f, "toppingLoader").item
            tryCompare(clear, "opened", true)
            mouseClick(pickerRow(clear, "toppingList", 0))
            compare(child(clear, "confirmButton").text, "Lưu · 30.000₫")
            tap(clear, "confirmButton")
            tryVerify(() => findChild(f, "toppingLoader").item === null)
            compare(child(f, "cartRow_1").toppingLines, [])
            compare(child(child(f, "cartRow_1"), "toppingButton").text, "Thêm món phụ")
        }

        function test_cartSteppingAndDeleting() {
            const s = present(newSheetComponent)
            addPlain(s, 0)
            addPlain(s, 2)
            addPlain(s, 0)
            const f = form(s)
            compare(child(f, "cartHeader").text, "Giỏ hàng (2)")
            compare(child(child(f, "cartRow_0"), "quantityLabel").text, "SL 2")
            verify(child(f, "submitButton").enabled)
            compare(child(f, "totalLabel").text, "60.000₫")
            // The discount is read with the user's locale (vi_VN: "." groups, "," is the decimal mark).
            const discount = child(f, "discountField")
            typeText(discount, "5.000")
            compare(child(f, "totalLabel").text, "55.000₫")
            discount.selectAll()
            typeText(discount, "inf")
            compare(s.host.model.cart.discount, 5000, "no infinite discount")
            discount.selectAll()
            typeText(discount, "2,5")
            compare(s.host.model.cart.discount, 2.5)

            const box = child(child(f, "cartRow_1"), "quantityBox")
            compare(box.to, 999)
            box.decrease()
            box.valueModified()
            tryCompare(child(f, "cartHeader"), "text", "Giỏ hàng (1)", 5000, "stepping 1 down removes the line")

            const first = child(f, "cartRow_0")
            first.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            tryCompare(child(f, "cartHeader"), "text", "Giỏ hàng (0)")
            verify(child(f, "emptyCart").visible)
            verify(!child(f, "submitButton").enabled)
        }

        // A desktop has a keyboard: the quantity is typed as well as stepped, within 0 to 999.
        function test_typedQuantity() {
            const s = present(newSheetComponent)
            addPlain(s, 0)
            const f = form(s)
            const row = child(f, "cartRow_0")
            const box = child(row, "quantityBox")
            verify(box.editable)
            const entry = box.contentItem
            reveal(box)
            mouseClick(entry)
            entry.selectAll()
            typeText(entry, "150")
            keyClick(Qt.Key_Return)
            tryCompare(child(row, "quantityLabel"), "text", "SL 150")
            compare(child(f, "totalLabel").text, "3.750.000₫")
            entry.selectAll()
            typeText(entry, "1500")
            compare(entry.text, "150", "no more than 999 can be typed")
            entry.selectAll()
            typeText(entry, "12")
            keyClick(Qt.Key_Tab)
            tryCompare(child(row, "quantityLabel"), "text", "SL 12", 5000, "taken when the field is left")
            compare(child(f, "totalLabel").text, "300.000₫")
            // Typed down to 0, the line goes, as stepped down to 0 it does (with the focus in the stepper: the
            // program ends without a leak).
            entry.selectAll()
            typeText(entry, "0")
            keyClick(Qt.Key_Return)
            tryCompare(child(f, "cartHeader"), "text", "Giỏ hàng (0)")
        }

        // A discount the shop cannot have meant is said beside its field and holds the order back.
        function test_theDiscountsProblems() {
            const s = present(newSheetComponent)
            addPlain(s, 0)
            const f = form(s)
            const discount = child(f, "discountField")
            const problem = child(f, "discountProblem")
            const submit = child(f, "submitButton")
            verify(!problem.visible)
            verify(submit.enabled)
            const cases = [
                ["-50.000", "Giảm giá không được âm"],
                ["500.000", "Giảm giá lớn hơn tiền hàng (25.000₫)"],
                ["nam", "Giảm giá không hợp lệ"],
            ]
            for (const [typed, said] of cases) {
                discount.selectAll()
                typeText(discount, typed)
                verify(problem.visible, typed)
                compare(problem.text, said)
                verify(!submit.enabled, typed)
            }
            // Text that is no number stays in the field once it is left, to be mended.
            keyClick(Qt.Key_Tab)
            compare(discount.text, "nam")
            discount.selectAll()
            typeText(discount, "5000")
            verify(!problem.visible)
            verify(submit.enabled)
            compare(child(f, "totalLabel").text, "20.000₫")
            keyClick(Qt.Key_Tab)
            compare(discount.text, "5.000", "in the member's format once left")
            // Over an empty cart the discount is no problem; the submit waits for a product anyway.
            discount.selectAll()
            typeText(discount, "500.000")
            verify(problem.visible)
            const line = child(f, "cartRow_0")
            line.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            tryCompare(child(f, "cartHeader"), "text", "Giỏ hàng (0)")
            verify(!problem.visible)
        }

        function test_customerPickerAndSection() {
            SessionHarness.serve("GET", "/api/orders/customers/search", 200, "[]")
            const s = present(newSheetComponent)
            const f = form(s)
            verify(child(f, "searchLayout").visible)
            tap(f, "pickButton")
            const picker = findChild(f, "customerPicker")
            tryCompare(picker, "opened", true)
            tryVerify(() => child(picker, "emptyRow").visible, replyTimeout)
            compare(child(picker, "emptyLabel").text, "Chưa có khách hàng nào")
            typeText(child(picker, "searchField"), "xy")
            SessionHarness.advanceClock(350)
            verify(SessionHarness.waitForRequests("GET", "/api/orders/customers/search", 2))
            compare(SessionHarness.lastQuery("GET", "/api/orders/customers/search"), "q=xy")
            tryVerify(() => !s.host.model.customer.isSearching && child(picker, "emptyRow").visible, replyTimeout)
            compare(child(picker, "emptyLabel").text, "Không tìm thấy khách hàng")
            tap(picker, "newCustomerButton")
            tryCompare(picker, "opened", false)
            verify(child(f, "newLayout").visible, "the section takes a new customer")
            compare(s.host.model.customer.query, "xy", "the text stays")

            const message = child(f, "messageLabel")
            compare(message.text, "Cần tên và số điện thoại hoặc email. Để trống nếu là khách vãng lai.")
            verify(!child(f, "problemSymbol").visible)
            typeText(child(f, "nameField"), "Lan")
            compare(message.text, "Nhập số điện thoại hoặc email")
            verify(child(f, "problemSymbol").visible)
            typeText(child(f, "phoneField"), "0901")
            compare(message.text, "Số điện thoại không hợp lệ")

            SessionHarness.serve("GET", "/api/orders/customers/search", 200,
                                 '[{"id":"c1","name":"Chị Lan","phone":"0901234567","email":"lan@x.vn"},{"id":"c2","name":"Anh Tú"}]')
            tap(f, "pickExistingButton")
            tryCompare(picker, "opened", true)
            SessionHarness.advanceClock(350)
            const row = pickerRow(picker, "customerList", 0)
            compare(findChild(row, "contactLabel").text, "0901234567 · lan@x.vn")
            verify(!findChild(pickerRow(picker, "customerList", 1), "contactLabel").visible)
            mouseClick(row)
            tryCompare(picker, "opened", false)
            compare(s.host.model.customer.query, "", "a pick empties the query")
            verify(child(f, "pickedLayout").visible)
            compare(child(f, "pickedName").text, "Chị Lan")
            compare(child(f, "pickedContact").text, "0901234567 · lan@x.vn")
        }

        function test_optionsSection() {
            const s = present(newSheetComponent)
            const f = form(s)
            tryVerify(() => findChild(f, "option_size") !== null, replyTimeout)
            const model = s.host.model
            verify(findChild(f, "option_table") !== null, "no type: every active option")
            verify(findChild(f, "option_old") === null, "an inactive option never")
            compare(findChild(findChild(f, "option_table"), "label").text, "Số bàn")
            verify(!child(f, "optionsFooter").visible)

            child(f, "orderTypeBox").activated(1)
            compare(model.options.orderType, "dine_in")
            tryVerify(() => findChild(f, "option_at") === null)
            compare(findChild(findChild(f, "option_table"), "label").text, "Số bàn *")
            compare(findChild(findChild(f, "option_size"), "label").text, "Cỡ")
            verify(child(f, "optionsFooter").visible)
            compare(child(f, "optionsFooter").text, "Mục có dấu * là bắt buộc.")
            child(f, "orderTypeBox").activated(0)
            compare(model.options.orderType, "")
            tryVerify(() => findChild(f, "option_at") !== null)

            // An editor per kind; a kind in another letter case is free text.
            compare(kind(findChild(findChild(f, "option_table"), "editor")), "TextField")
            compare(kind(findChild(findChild(f, "option_size"), "editor")), "ChoiceBox")
            compare(kind(findChild(findChild(f, "option_gift"), "editor")), "Switch")
            compare(kind(findChild(findChild(f, "option_memo"), "editor")), "PlainTextArea")

            typeText(findChild(findChild(f, "option_table"), "editor"), "4,5")
            compare(model.options.values["table"].text, "4,5", "typed, not converted")
            // A number option takes what a decimal keypad offers: no sign, no letters, one decimal mark.
            const table = findChild(findChild(f, "option_table"), "editor")
            for (const [typed, kept] of [["-4", "4"], ["4a", "4"], ["1,2,3", "1,23"], ["12.5", "12.5"]]) {
                table.selectAll()
                keyClick(Qt.Key_Backspace)
                typeText(table, typed)
                compare(table.text, kept, typed)
                compare(model.options.values["table"].text, kept, typed)
            }
            findChild(findChild(f, "option_size"), "editor").activated(2)
            compare(model.options.values["size"].text, "Lớn")
            findChild(findChild(f, "option_size"), "editor").activated(0)
            verify(model.options.values["size"] === undefined)

            const day = findChild(f, "option_day")
            compare(findChild(day, "chooseButton").text, "Chọn ngày")
            mouseClick(findChild(day, "chooseButton"))
            compare(model.options.values["day"].text, Qt.formatDate(new Date(), "yyyy-MM-dd"))
            tryVerify(() => findChild(day, "clearButton").visible)
            compare(findChild(day, "datePicker").displayText, Qt.formatDate(new Date(), "dd/MM/yyyy"))
            findChild(day, "datePicker").picked(new Date(2026, 4, 1, 15, 30))
            compare(model.options.values["day"].text, "2026-05-01")
            mouseClick(findChild(day, "clearButton"))
            verify(model.options.values["day"] === undefined)
            tryVerify(() => findChild(day, "chooseButton").visible)
            const at = findChild(f, "option_at")
            compare(findChild(at, "chooseButton").text, "Chọn ngày giờ")
            mouseClick(findChild(at, "chooseButton"))
            verify(/^\d{4}-\d\d-\d\dT\d\d:\d\d$/.test(model.options.values["at"].text))
            findChild(at, "datePicker").picked(new Date(2026, 4, 1, 15, 30))
            compare(model.options.values["at"].text, "2026-05-01T15:30")
            compare(findChild(at, "datePicker").displayText, "15:30 01/05/2026")
            // A date-only text in a date-and-time option is midnight of that day; one that reads as no date
            // brings the button back.
            model.setOptionText("at", "2026-05-02")
            compare(findChild(at, "datePicker").displayText, "00:00 02/05/2026")
            model.setOptionText("at", "sáng mai")
            tryVerify(() => findChild(at, "chooseButton").visible)
        }

        function test_endToEndFromTheOrdersScreen() {
            SessionHarness.serveOrders(3)
            const screen = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(screen, "orderList") !== null && findChild(screen, "orderList").count === 3,
                      replyTimeout)
            const listLoads = SessionHarness.requestCount("GET", "/api/orders")
            mouseClick(findChild(screen, "createButton"))
            tryVerify(() => findChild(screen, "newOrderLoader").item !== null)
            const s = findChild(screen, "newOrderLoader").item
            tryCompare(s, "opened", true)
            const spy = createTemporaryObject(spyComponent, root, { target: s, signalName: "created" })
            const f = form(s)
            tap(f, "enterNewButton")
            typeText(child(f, "nameField"), " Lan ")
            typeText(child(f, "phoneField"), "0901 234 567")
            addPlain(s, 0)
            verify(child(f, "submitButton").enabled)
            tap(f, "submitButton")
            verify(SessionHarness.waitForRequests("POST", "/api/orders", 1))
            const body = JSON.parse(SessionHarness.lastBody("POST", "/api/orders"))
            compare(body, { line_items: [{ product_id: "p1", quantity: 1 }], discount_amount: 0,
                            new_customer: { name: "Lan", phone: "0901234567" }, options: {} })
            tryVerify(() => child(f, "resultPanel").visible, replyTimeout)
            compare(child(child(f, "resultPanel"), "panelTitle").text, "Đã tạo đơn DH0099")
            compare(child(child(f, "resultPanel"), "panelMessage").text, "Tổng tiền 75.000₫. ")
            verify(!child(child(f, "resultPanel"), "panelWarning").visible)
            compare(spy.count, 1)
            verify(SessionHarness.waitForRequests("GET", "/api/orders", listLoads + 1), "the list reloads")
            compare(SessionHarness.requestCount("POST", "/api/conversations/cv1/messages"), 0)

            tap(child(f, "resultPanel"), "panelButton")
            tryVerify(() => findChild(screen, "newOrderLoader").item === null)
            verify(!screen.controller.showCreate)
            compare(spy.count, 1)
        }

        function test_closingBeforeSavingNeverAnnounces() {
            const s = present(newSheetComponent)
            const spy = createTemporaryObject(spyComponent, root, { target: s, signalName: "created" })
            addPlain(s, 0)
            tap(s, "closeButton")
            tryCompare(s, "opened", false)
            compare(spy.count, 0)
        }

        function test_fromAChat_data() {
            return [
                { tag: "message sent", status: 200, text: "Tổng tiền 75.000₫. Đã gửi tin nhắn thông tin đơn cho khách.",
                  warning: "" },
                { tag: "message failed", status: 500, text: "Tổng tiền 75.000₫. ", warning: "Đơn đã lưu nhưng chưa gửi được tin nhắn cho khách: " },
            ]
        }
        function test_fromAChat(data) {
            SessionHarness.serveHeld("POST", "/api/conversations/cv1/messages/m9/ai-order-draft", 200,
                                     '{"items":[{"product_id":"p1","product_name_snapshot":"Bánh mì thịt","unit_price_snapshot":25000,"quantity":3}],"note":"Giao trước 8h"}')
            const s = present(sheetComponent, { conversationId: "cv1", customerId: "", contactName: "",
                                                contactPhone: "", lastMessageId: "m9" })
            const f = form(s)
            tap(f, "aiDraftButton")
            tryVerify(() => child(f, "draftSpinner").visible)
            verify(!child(f, "aiDraftButton").enabled)
            SessionHarness.releaseHeld()
            tryCompare(child(f, "cartHeader"), "text", "Giỏ hàng (1)", replyTimeout)
            verify(child(f, "aiDraftButton").enabled)
            compare(child(f, "noteField").text, "Giao trước 8h")

            SessionHarness.serveHeld("POST", "/api/conversations/cv1/messages", data.status, '{"message":"Lỗi máy chủ"}')
            tap(f, "submitButton")
            verify(SessionHarness.waitForRequests("POST", "/api/orders", 1))
            const body = JSON.parse(SessionHarness.lastBody("POST", "/api/orders"))
            compare(body.conversation_id, "cv1")
            compare(body.customer_name, "Khách hàng", "no name and no phone")
            verify(body.customer_phone === undefined)
            verify(SessionHarness.waitForRequests("POST", "/api/conversations/cv1/messages", 1))
            compare(SessionHarness.lastBody("POST", "/api/conversations/cv1/messages"),
                    JSON.stringify({ content: "Đơn DH0099", message_type: "text", order_id: "o9" }))
            tryVerify(() => child(f, "resultPanel").visible, replyTimeout)
            compare(child(child(f, "resultPanel"), "panelMessage").text, "Tổng tiền 75.000₫. ", "nothing is claimed while the message is on its way")
            SessionHarness.releaseHeld()
            tryCompare(s.host.model.submission, "isSubmitting", false, replyTimeout)
            compare(child(child(f, "resultPanel"), "panelMessage").text, data.text)
            compare(child(child(f, "resultPanel"), "panelWarning").visible, data.warning !== "")
            verify(child(child(f, "resultPanel"), "panelWarning").text.startsWith(data.warning))
            tap(child(f, "resultPanel"), "panelButton")
            tryCompare(s, "opened", false)
        }

        function test_aSaveOutlivesTheSheet() {
            SessionHarness.serveHeld("POST", "/api/orders", 200,
                                     '{"id":"o9","order_number":"DH0099","total":75000,"customer_message":"Đơn DH0099"}')
            const s = createTemporaryObject(sheetComponent, root, { conversationId: "cv1", objectName: "outliving" })
            s.open()
            tryVerify(() => s.host.model !== null)
            addPlain(s, 0)
            tap(form(s), "submitButton")
            verify(SessionHarness.waitForRequests("POST", "/api/orders", 1))
            s.close()
            s.destroy()
            tryVerify(() => findChild(root, "outliving") === null, 5000, "the sheet is gone")
            SessionHarness.releaseHeld()
            verify(SessionHarness.waitForRequests("POST", "/api/conversations/cv1/messages", 1),
                   "the order message still goes out")
        }

        function test_draftFailureShowsTheBanner() {
            SessionHarness.serve("POST", "/api/conversations/cv1/messages/m9/ai-order-draft", 200, '{"items":[]}')
            const s = present(sheetComponent, { conversationId: "cv1", lastMessageId: "m9" })
            const f = form(s)
            tap(f, "aiDraftButton")
            tryVerify(() => child(f, "errorBanner").visible, replyTimeout)
            compare(child(f, "errorText").text, "AI chưa nhận ra sản phẩm nào trong hội thoại — hãy thêm thủ công.")
        }

        function test_editing_data() {
            return [
                { tag: "initial status", status: "pending", blocked: false },
                { tag: "processed", status: "completed", blocked: true },
            ]
        }
        function test_editing(data) {
            SessionHarness.serve("GET", "/api/products/p1", 200, '{"id":"p1","name":"Bánh mì thịt","price":25000}')
            SessionHarness.serveHeld("GET", "/api/orders/o1", 200, JSON.stringify({
                id: "o1", order_number: "DH0001", status: data.status, conversation_id: "cv1", total: 50000,
                line_items: [{ product_id: "p1", product_name_snapshot: "Bánh mì thịt", unit_price_snapshot: 25000, quantity: 2 }] }))
            SessionHarness.serve("PUT", "/api/orders/o1", 200, '{"id":"o1","order_number":"DH0001","total":50000}')
            const s = present(sheetComponent, { conversationId: "cv1", editingOrderId: "o1" })
            const f = findChild(s.contentItem, "orderForm")
            verify(child(f, "openingPanel").visible, "Đang mở đơn… while the order loads")
            SessionHarness.releaseHeld()
            if (data.blocked) {
                tryVerify(() => child(f, "blockedPanel").visible, replyTimeout)
                compare(child(child(f, "blockedPanel"), "panelTitle").text, "Không thể chỉnh sửa")
                compare(child(child(f, "blockedPanel"), "panelMessage").text, "Đơn hàng DH0001 đã được xử lý nên không thể chỉnh sửa.")
                tap(child(f, "blockedPanel"), "panelButton")
                tryCompare(s, "opened", false)
                return
            }
            form(s)
            compare(child(f, "submitLabel").text, "Lưu thay đổi")
            compare(child(f, "cartHeader").text, "Giỏ hàng (1)")
            compare(SessionHarness.requestCount("GET", "/api/orders/o1"), 1, "the edited order loads once")
            const model = s.host.model
            s.close()
            tryCompare(s, "opened", false)
            s.open()
            tryCompare(s, "opened", true)
            compare(s.host.model, model, "shown again, the sheet keeps its view model")
            tap(f, "submitButton")
            tryVerify(() => child(f, "resultPanel").visible, replyTimeout)
            compare(child(child(f, "resultPanel"), "panelTitle").text, "Đã cập nhật đơn DH0001")
            compare(SessionHarness.requestCount("GET", "/api/orders/o1"), 1)
        }

        function save(item, name) {
            let saved = false
            item.Window.window.contentItem.grabToImage(result => {
                saved = result.saveToFile(TestSupport.screenshotPath(name))
            })
            tryVerify(() => saved, 5000, name)
        }

        // A sheet over a sheet covers it: a click on a row of the product list under the topping picker
        // neither adds it nor closes anything.
        function test_aSheetOverASheetTakesTheClicks() {
            const s = present(newSheetComponent)
            const f = form(s)
            const picker = productPicker(s)
            mouseClick(pickerRow(picker, "productList", 1))
            tryVerify(() => child(picker, "toppingLoader").item !== null)
            const toppings = child(picker, "toppingLoader").item
            tryCompare(toppings, "opened", true)
            waitForRendering(toppings.contentItem)
            save(f, "order-toppings-over-products")
            for (const index of [0, 2]) {
                mouseClick(pickerRow(picker, "productList", index))
                verify(toppings.opened, "product " + index + ": the topping picker stays")
                verify(picker.opened, "product " + index + ": the product picker stays")
                compare(child(f, "cartHeader").text, "Giỏ hàng (0)", "product " + index + " was not added")
            }
            tap(toppings, "cancelButton")
            tryVerify(() => child(picker, "toppingLoader").item === null)
        }

        function test_screenshots() {
            const s = present(newSheetComponent)
            const f = form(s)
            tryVerify(() => findChild(f, "option_size") !== null, replyTimeout)
            child(f, "orderTypeBox").activated(3)
            addPlain(s, 0)
            addPlain(s, 2)
            s.host.model.setOptionText("size", "Lớn")
            s.host.model.setOptionFlag("gift", true)
            waitForRendering(f)
            save(f, "order-form")
            const picker = productPicker(s)
            pickerRow(picker, "productList", 2)
            waitForRendering(picker.contentItem)
            save(f, "order-product-picker")
            picker.close()
            tryCompare(picker, "opened", false)
            tap(f, "submitButton")
            tryVerify(() => child(f, "resultPanel").visible, replyTimeout, s.host.model.submission.errorMessage)
            save(f, "order-result")
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
