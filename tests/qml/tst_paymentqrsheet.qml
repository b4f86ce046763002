import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The payment QR sheet over a real session on the fake service: the boot spinner, the payable orders and
// the amount, the transfer content, the receiving accounts with their default and deletion, the generation,
// and the result with its sending into the chat.
Item {
    id: root
    width: 700
    height: 1000

    Component {
        id: sheetComponent
        PaymentQRSheet { conversationId: "c-1"; customerId: "cus-1" }
    }
    // Where pasted text comes from.
    TextField { id: clipboardSource; visible: false }

    TestCase {
        name: "PaymentQRSheet"
        when: windowShown

        readonly property int replyTimeout: 30000
        property string picture

        function init() {
            verify(SessionHarness.signIn("", "ws-own"))
            picture = SessionHarness.servePicture("/qr/pay.png")
            SessionHarness.servePaymentQR(picture)
        }

        property var sheets: []
        function cleanup() {
            for (const s of sheets) {
                if (s && s.opened)
                    s.close()
            }
            tryVerify(() => sheets.every(s => !s || !s.visible))
            sheets = []
        }

        function present(properties) {
            const s = createTemporaryObject(sheetComponent, root, properties || {})
            sheets.push(s)
            verify(s)
            s.open()
            tryCompare(s, "opened", true)
            tryVerify(() => s.host.model !== null)
            return s
        }
        // The form once the first load has ended.
        function loaded(properties) {
            const s = present(properties)
            tryVerify(() => s.host.model.isBooting === false && s.host.model.orderPick.isLoadingOrders === false, replyTimeout)
            return s
        }
        function child(parentItem, name) {
            const found = findChild(parentItem.contentItem ?? parentItem, name)
            verify(found, name)
            return found
        }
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
            const item = typeof name === "string" ? child(parentItem, name) : name
            verify(item.visible && item.enabled, item.objectName + " can be tapped")
            // Rows and sections that have just come in are placed when the window lays out its next frame;
            // scrolling to the item or clicking it before then would aim at its old place.
            verify(TestSupport.nextFrame(item))
            reveal(item)
            mouseClick(item)
        }
        function typeInto(item, text) {
            reveal(item)
            item.forceActiveFocus()
            item.selectAll()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }
        function accountMenu(s, id) {
            const row = child(s, "account_" + id)
            reveal(row)
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            const menu = findChild(row, "accountMenu")
            tryCompare(menu, "opened", true)
            waitForItemPolished(menu.contentItem)
            return menu
        }
        // A QR generated for the first order with the default account.
        function generated(properties) {
            const s = loaded(properties)
            tap(s, "order_o-1")
            tap(s, "generateButton")
            tryVerify(() => s.host.model.hasResult, replyTimeout)
            tryVerify(() => findChild(s.contentItem, "resultSection") !== null)
            return s
        }
        function messages() {
            return SessionHarness.bodies("POST", "/api/conversations/c-1/messages").map(b => JSON.parse(b))
        }

        // --- Frame and amount -----------------------------------------------------------------------------

        function test_aSpinnerCoversTheFormUntilTheFirstAccounts() {
            SessionHarness.serveHeld("GET", "/api/payment-qr/accounts", 200, "[]")
            const s = present()
            compare(child(s, "titleLabel").text, "Mã QR thanh toán")
            compare(child(s, "closeButton").text, "Đóng")
            const cover = child(s, "bootCover")
            tryCompare(cover, "visible", true)
            SessionHarness.releaseHeld()
            tryCompare(cover, "visible", false, replyTimeout)
        }

        function test_tickingOrders() {
            const s = loaded()
            compare(s.host.model.orderPick.orders.length, 2) // the cancelled order is not payable
            compare(SessionHarness.lastQuery("GET", "/api/orders"), "limit=50&customer_id=cus-1")
            compare(child(s, "pickedCount").text, "Đã chọn 0 đơn")
            compare(child(s, "pickedTotal").text, "0₫")
            compare(child(s, "contentField").placeholder, "Ví dụ: Thanh toan don hang")
            verify(!child(s, "generateButton").enabled)
            tap(s, "order_o-1")
            tap(s, "order_o-2")
            compare(child(s, "pickedCount").text, "Đã chọn 2 đơn")
            compare(child(s, "pickedTotal").text, "240.000₫")
            compare(child(s, "contentField").placeholder, "Thanh toan MV10001 DH0002")
            compare(child(child(s, "order_o-1"), "pickMark").name, "checkmark.circle.fill")
            verify(child(s, "generateButton").enabled)
            tap(s, "order_o-1")
            compare(child(s, "pickedCount").text, "Đã chọn 1 đơn")
            compare(child(child(s, "order_o-1"), "pickMark").name, "circle")
        }

        function test_noPayableOrders_data() {
            return [
                { tag: "this customer, toggle off", customerId: "cus-1", toggle: false,
                  text: "Không có đơn nào cần thu tiền của khách này." },
                { tag: "this customer, toggle on", customerId: "cus-1", toggle: true,
                  text: "Không có đơn nào cần thu tiền." },
                { tag: "no customer: no toggle", customerId: "", toggle: false, text: "Không có đơn nào cần thu tiền." },
            ]
        }
        function test_noPayableOrders(data) {
            SessionHarness.serve("GET", "/api/orders", 200, '{"orders":[],"total":0}')
            const s = loaded({ customerId: data.customerId })
            const toggle = child(s, "allOrdersSwitch")
            compare(toggle.visible, data.customerId !== "")
            if (data.toggle) {
                tap(s, toggle)
                tryVerify(() => SessionHarness.requestCount("GET", "/api/orders") === 2, replyTimeout)
                tryCompare(s.host.model.orderPick, "isLoadingOrders", false, replyTimeout)
                compare(SessionHarness.lastQuery("GET", "/api/orders"), "limit=50")
            }
            compare(child(s, "noOrders").text, data.text)
            verify(child(s, "noOrders").visible)
        }

        function test_manualAmountAndBack() {
            const s = loaded()
            tap(s, "order_o-2")
            tap(s, "manualTab")
            verify(child(s, "manualAmount").visible)
            verify(!child(s, "ordersList").visible)
            verify(!child(s, "generateButton").enabled)
            typeInto(child(s, "amountField"), "1.250.000")
            compare(s.host.model.amount, 1250000)
            verify(child(s, "generateButton").enabled)
            tap(s, "ordersTab")
            compare(child(s, "pickedCount").text, "Đã chọn 1 đơn")
        }

        function test_pastedContentKeepsFiftyCharacters() {
            const s = loaded()
            const field = child(s, "contentField")
            // "ệ" as "e" with two combining marks: 60 letters, 180 UTF-16 units.
            const letter = "e\u0302\u0323"
            clipboardSource.text = letter.repeat(60)
            clipboardSource.selectAll()
            clipboardSource.copy()
            reveal(field)
            field.forceActiveFocus()
            field.paste()
            tryCompare(s.host.model, "contentText", letter.repeat(50))
            compare(field.text, letter.repeat(50))
            // Pasting again onto the full text keeps the same 50.
            field.cursorPosition = field.text.length
            field.paste()
            compare(field.text, letter.repeat(50))
        }

        function test_accentedContentIsSaidAndKept() {
            const s = loaded()
            const field = child(s, "contentField")
            const problem = child(s, "contentProblem")
            typeInto(field, "Tien banh")
            verify(!problem.visible)
            // "Tiền" pasted, as accented text reaches a desktop field: it stays, and the step says why it should not.
            clipboardSource.text = " Tiền"
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.cursorPosition = field.text.length
            field.paste()
            compare(s.host.model.contentText, "Tien banh Tiền")
            verify(problem.visible)
            compare(problem.text, "Nội dung còn chữ có dấu: nhiều ngân hàng không nhận, hãy gõ không dấu.")
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Backspace)
            compare(s.host.model.contentText, "Tien banh")
            verify(!problem.visible)
        }

        // --- Accounts --------------------------------------------------------------------------------------

        function test_theDefaultAccount() {
            const s = loaded()
            compare(s.host.model.account.selectedAccountId, "acc-1")
            verify(child(child(s, "account_acc-1"), "defaultBadge").visible)
            verify(!child(child(s, "account_acc-2"), "defaultBadge").visible)
            verify(child(child(s, "account_acc-1"), "chosenMark").visible)
            compare(child(child(s, "account_acc-1"), "accountSubtitle").text, "NGUYEN THI LAN · Quầy chính")
            verify(!child(child(s, "account_acc-2"), "accountSubtitle").visible)
            let menu = accountMenu(s, "acc-1")
            verify(!findChild(menu.contentItem, "menuMakeDefault").visible)
            verify(findChild(menu.contentItem, "menuDelete").visible)
            menu.close()
            tryCompare(menu, "visible", false)
            menu = accountMenu(s, "acc-2")
            const makeDefault = findChild(menu.contentItem, "menuMakeDefault")
            verify(makeDefault.visible)
            mouseClick(makeDefault)
            tryVerify(() => SessionHarness.requestCount("PATCH", "/api/payment-qr/accounts/acc-2/default") === 1, replyTimeout)
            tryVerify(() => child(child(s, "account_acc-2"), "defaultBadge").visible, replyTimeout)
            verify(!child(child(s, "account_acc-1"), "defaultBadge").visible)
            compare(s.host.model.account.selectedAccountId, "acc-1") // the choice stays
        }

        function test_theDeleteConfirmation_data() {
            return [ { tag: "confirmed", confirm: true }, { tag: "cancelled", confirm: false } ]
        }
        function test_theDeleteConfirmation(data) {
            const s = loaded()
            const menu = accountMenu(s, "acc-2")
            mouseClick(findChild(menu.contentItem, "menuDelete"))
            const form = child(s, "paymentQRForm")
            const dialog = form.deleteDialog
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Xóa tài khoản đã lưu?")
            const confirm = findChild(dialog.footer, "confirmDelete")
            compare(confirm.text, "Xóa Techcombank · 19033344455")
            mouseClick(data.confirm ? confirm : findChild(dialog.footer, "cancelDelete"))
            tryCompare(dialog, "visible", false)
            compare(form.deleting, null)
            if (data.confirm) {
                tryVerify(() => s.host.model.account.accounts.length === 1, replyTimeout)
                compare(SessionHarness.requestCount("DELETE", "/api/payment-qr/accounts/acc-2"), 1)
            } else {
                wait(0)
                compare(SessionHarness.requestCount("DELETE", "/api/payment-qr/accounts/*"), 0)
                compare(s.host.model.account.accounts.length, 2)
            }
        }

        function test_generateBodies_data() {
            return [ { tag: "a saved account", saved: true }, { tag: "a new account", saved: false } ]
        }
        function test_generateBodies(data) {
            const s = loaded()
            if (data.saved) {
                tap(s, "order_o-1")
                tap(s, "order_o-2")
            } else {
                tap(s, "newAccountRow")
                verify(child(s, "newAccountEntry").visible)
                verify(!child(child(s, "account_acc-1"), "chosenMark").visible)
                verify(child(s, "newAccountMark").visible)
                const bank = child(s, "bankPicker")
                compare(bank.currentText, "Chọn ngân hàng")
                bank.currentIndex = 2
                bank.activated(2)
                compare(s.host.model.account.newBankBin, "970407")
                typeInto(child(s, "accountNoField"), "0123456789")
                typeInto(child(s, "accountNameField"), "NGUYEN VAN A ")
                tap(s, "manualTab")
                typeInto(child(s, "amountField"), "150000")
                typeInto(child(s, "contentField"), " Tien banh ")
            }
            tap(s, "generateButton")
            tryVerify(() => s.host.model.hasResult, replyTimeout)
            const body = JSON.parse(SessionHarness.lastBody("POST", "/api/payment-qr/generate"))
            if (data.saved) {
                compare(body.account_id, "acc-1")
                compare(body.order_ids, ["o-1", "o-2"])
                verify(body.amount === undefined || body.amount === null)
                verify(body.content === undefined || body.content === null)
            } else {
                verify(body.account_id === undefined || body.account_id === null)
                compare(body.bank_bin, "970407")
                compare(body.account_no, "0123456789")
                compare(body.account_name, "NGUYEN VAN A")
                compare(body.save, true)
                compare(body.amount, 150000)
                compare(body.content, "Tien banh")
                verify(body.order_ids === undefined || body.order_ids === null)
            }
        }

        // --- Result and sending ----------------------------------------------------------------------------

        function test_theAmountRowOnlyAboveZero_data() {
            return [ { tag: "zero", amount: 0, shown: false }, { tag: "an amount", amount: 150000, shown: true } ]
        }
        function test_theAmountRowOnlyAboveZero(data) {
            SessionHarness.serve("POST", "/api/payment-qr/generate", 200, JSON.stringify({
                url: picture, amount: data.amount, content: "", bank_name: "Vietcombank", account_no: "0071000123456" }))
            const s = generated()
            compare(child(s, "qrAmount").visible, data.shown)
            if (data.shown)
                compare(findChild(child(s, "qrAmount"), "rowValue").text, "150.000₫")
            verify(!child(s, "qrContent").visible)
            verify(!child(s, "accountName").visible)
            tryCompare(child(s, "qrImage"), "phase", CachedImage.Success, replyTimeout)
        }

        function test_anAddressThatIsNoneShowsTheFailure() {
            SessionHarness.serve("POST", "/api/payment-qr/generate", 200, JSON.stringify({
                url: "qr ảnh", amount: 1000, content: "X", bank_name: "VCB", account_no: "1" }))
            const s = generated()
            verify(child(s, "qrFailed").visible)
            verify(child(s, "sendButton").enabled)
        }

        function test_sendingTheImageThenTheTextCloses_data() {
            return [ { tag: "with the text", sendText: true, count: 2 }, { tag: "switch off", sendText: false, count: 1 } ]
        }
        function test_sendingTheImageThenTheTextCloses(data) {
            const s = generated()
            compare(child(s, "sendLabel").text, "Gửi vào chat")
            if (!data.sendText)
                tap(s, "sendTextSwitch")
            tap(s, "sendButton")
            tryCompare(s, "visible", false, replyTimeout)
            const sent = messages()
            compare(sent.length, data.count)
            compare(sent[0].message_type, "image")
            compare(sent[0].content, picture)
            compare(sent[0].media_url, picture)
            if (data.sendText) {
                compare(sent[1].message_type, "text")
                verify(sent[1].content.startsWith("Thông tin chuyển khoản:\nNgân hàng: Vietcombank\n"))
            }
        }

        function test_aFailedTextKeepsTheSheet() {
            SessionHarness.serveMessageSends(503)
            const s = generated()
            tap(s, "sendButton")
            tryVerify(() => SessionHarness.requestCount("POST", "/api/conversations/c-1/messages") === 2, replyTimeout)
            tryCompare(s.host.model.sending, "isSending", false, replyTimeout)
            verify(s.visible)
            compare(child(s, "errorText").text,
                    "Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: Máy chủ bận")
            compare(child(s, "sendLabel").text, "Gửi lại vào chat")
        }

        function test_screenshot() {
            const s = generated()
            const flick = child(s, "formState")
            flick.contentY = Math.max(0, flick.contentHeight - flick.height)
            tryCompare(child(s, "qrImage"), "phase", CachedImage.Success, replyTimeout)
            waitForRendering(s.contentItem)
            let saved = false
            s.background.parent.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath("payment-qr-result")) })
            tryVerify(() => saved, 5000)
        }
    }
}
