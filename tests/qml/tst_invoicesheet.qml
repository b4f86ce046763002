import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The MISA invoice sheet over a real session on the fake service: its panels, the buyer with the customer
// record and the tax-code lookup, the catalogue search, the lines and totals, and the submit.
Item {
    id: root
    width: 700
    height: 1000

    Component {
        id: sheetComponent
        InvoiceSheet { conversationId: "c-1"; contactName: "Chị Hoa"; contactPhone: "0912345678" }
    }

    TestCase {
        name: "InvoiceSheet"
        when: windowShown

        readonly property int replyTimeout: 30000

        function init() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serveMisa(1, 0)
        }

        // Every sheet a test opened, closed before it is destroyed.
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
        function child(parentItem, name) {
            const found = findChild(parentItem.contentItem ?? parentItem, name)
            verify(found, name)
            return found
        }
        // The form proper, once the channels are in and the catalogue has loaded.
        function editing(properties) {
            const s = present(properties)
            tryVerify(() => findChild(s.contentItem, "formState") !== null, replyTimeout)
            tryCompare(s.host.model, "isLoading", false, replyTimeout)
            return s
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
        function resultRows(s) {
            const repeater = child(s, "itemResults")
            const rows = []
            for (let i = 0; i < repeater.count; ++i)
                rows.push(repeater.itemAt(i))
            return rows
        }
        function line(s, index) {
            const repeater = child(s, "lineRows")
            tryVerify(() => repeater.count > index)
            return repeater.itemAt(index)
        }

        // --- Panels ---------------------------------------------------------------------------------------

        function test_loadingPanelUntilTheChannelsArrive() {
            SessionHarness.serveHeld("GET", "/api/misa/channels", 200, '[{"id":"misa-1","name":"MISA"}]')
            const s = present()
            compare(child(s, "titleLabel").text, "Hóa đơn MISA")
            const closeButton = child(s, "closeButton")
            compare(closeButton.text, "Đóng")
            const panel = child(s, "loadingPanel")
            tryCompare(panel, "visible", true)
            SessionHarness.releaseHeld()
            tryVerify(() => findChild(s.contentItem, "formState") !== null, replyTimeout)
            verify(!panel.visible)
        }

        function test_noChannelPanel_data() {
            return [
                { tag: "nothing connected", status: 200, body: "[]", text: "Kết nối MISA trong mục Tích hợp trên bản web." },
                { tag: "the load failed", status: 500, body: '{"message":"Máy chủ lỗi"}',
                  text: "Không tải được danh mục MISA: Máy chủ lỗi" },
            ]
        }
        function test_noChannelPanel(data) {
            SessionHarness.serve("GET", "/api/misa/channels", data.status, data.body)
            const s = present()
            tryCompare(s.host.model, "isLoading", false, replyTimeout)
            const panel = child(s, "noChannelPanel")
            tryCompare(panel, "visible", true)
            compare(child(s, "noChannelText").text, data.text)
        }

        function test_formWithTheLoadErrorOnTop() {
            SessionHarness.serve("GET", "/api/misa/*/items", 500, '{"message":"MISA không phản hồi"}')
            const s = editing()
            const banner = child(s, "errorBanner")
            verify(banner.visible)
            compare(child(s, "errorText").text, "Không tải được danh mục MISA: MISA không phản hồi")
            verify(banner.mapToItem(child(s, "formState").contentItem, 0, 0).y < child(s, "buyerSection").mapToItem(child(s, "formState").contentItem, 0, 0).y)
        }

        function test_channelPickerFromTwoChannels_data() {
            return [ { tag: "one channel", channels: 1, shown: false }, { tag: "two channels", channels: 2, shown: true } ]
        }
        function test_channelPickerFromTwoChannels(data) {
            SessionHarness.serveMisa(data.channels, 0)
            const s = editing()
            const picker = child(s, "channelPicker")
            compare(picker.visible, data.shown)
            compare(s.host.model.channelId, "misa-1")
            if (data.shown) {
                compare(picker.currentText, "MISA kênh 1")
                compare(picker.count, 2)
            }
        }

        function test_resultPanel_data() {
            return [
                { tag: "new, with total and reference",
                  reply: '{"duplicate":false,"invoice":{"misa_ref_id":"REF-9","totals":{"total":405}}}',
                  title: "Đã tạo hóa đơn nháp trên MISA", total: "Tổng thanh toán 405₫", reference: "Mã tham chiếu: REF-9" },
                { tag: "duplicate", reply: '{"duplicate":true,"invoice":{"totals":{"total":1094}}}',
                  title: "Hóa đơn này đã được tạo trước đó", total: "Tổng thanh toán 1.094₫", reference: "" },
                { tag: "no duplicate flag, totals without total", reply: '{"invoice":{"totals":{"sale":1}}}',
                  title: "Đã tạo hóa đơn nháp trên MISA", total: "", reference: "" },
                { tag: "nothing but the invoice", reply: '{"invoice":{}}',
                  title: "Đã tạo hóa đơn nháp trên MISA", total: "", reference: "" },
            ]
        }
        function test_resultPanel(data) {
            SessionHarness.serve("POST", "/api/misa/*/invoices", 200, data.reply)
            const s = editing()
            s.host.model.addItem("i-kem")
            tap(s, "submitButton")
            const panel = child(s, "resultPanel")
            tryCompare(panel, "visible", true, replyTimeout)
            compare(child(s, "resultTitle").text, data.title)
            compare(child(s, "resultTotal").visible, data.total !== "")
            if (data.total !== "")
                compare(child(s, "resultTotal").text, data.total)
            compare(child(s, "resultReference").visible, data.reference !== "")
            if (data.reference !== "")
                compare(child(s, "resultReference").text, data.reference)
            tap(s, "doneButton")
            tryCompare(s, "visible", false)
        }

        // --- Buyer ----------------------------------------------------------------------------------------

        function test_withoutACustomerNoCustomerIsAskedFor() {
            const s = editing({ customerId: "" })
            compare(SessionHarness.requestCount("GET", "/api/customers/*"), 0)
            compare(child(s, "buyerNameField").text, "Chị Hoa")
            compare(child(s, "buyerPhoneField").text, "0912345678")
            compare(child(s, "buyerEmailField").text, "")
            compare(child(s, "kindPicker").currentIndex, 0)
            verify(child(s, "idCardField").visible)
            compare(child(s, "idCardField").text, "")
        }

        function test_theCustomerRecordFillsTheBuyer_data() {
            return [
                { tag: "untouched: the record's name", typed: "", name: "Trần Thị Hoa" },
                { tag: "typed meanwhile: the member's name stays", typed: "Cong ty Hoa", name: "Cong ty Hoa" },
            ]
        }
        function test_theCustomerRecordFillsTheBuyer(data) {
            SessionHarness.serveHeld("GET", "/api/customers/cus-1", 200,
                                     '{"id":"cus-1","name":"Trần Thị Hoa","email":"hoa@x.vn","phone":"0999888777"}')
            const s = editing({ customerId: "cus-1", contactPhone: "" })
            verify(SessionHarness.waitForRequests("GET", "/api/customers/cus-1", 1))
            if (data.typed !== "")
                typeInto(child(s, "buyerNameField"), data.typed)
            SessionHarness.releaseHeld()
            tryCompare(s.host.model.buyer, "email", "hoa@x.vn", replyTimeout)
            compare(s.host.model.buyer.name, data.name)
            compare(child(s, "buyerNameField").text, data.name)
            compare(child(s, "buyerPhoneField").text, "0999888777")
        }

        function test_businessAndBackKeepsTheIdCard() {
            const s = editing()
            typeInto(child(s, "idCardField"), "079123")
            tap(s, "businessTab")
            verify(!child(s, "idCardField").visible)
            verify(child(s, "taxIdField").visible)
            verify(child(s, "companyNameField").visible)
            verify(child(s, "addressField").visible)
            compare(s.host.model.blocker, "Mã số thuế phải gồm 10 hoặc 13 số")
            tap(s, "personalTab")
            verify(child(s, "idCardField").visible)
            compare(child(s, "idCardField").text, "079123")
            compare(s.host.model.blocker, "CCCD phải đủ 12 số (hoặc để trống)")
            compare(child(s, "submitFooter").text, "CCCD phải đủ 12 số (hoặc để trống)")
        }

        function test_lookupButton_data() {
            return [
                { tag: "10 digits", taxId: "0312345678", on: true },
                { tag: "13 digits", taxId: "0312345678123", on: true },
                { tag: "10-3 digits", taxId: "0312345678-123", on: true },
                { tag: "spaces around", taxId: "  0312345678 ", on: true },
                { tag: "9 digits", taxId: "031234567", on: false },
                { tag: "11 digits", taxId: "03123456789", on: false },
                { tag: "a lone dash", taxId: "0312345678-", on: false },
                { tag: "empty", taxId: "", on: false },
            ]
        }
        function test_lookupButton(data) {
            const s = editing()
            tap(s, "businessTab")
            s.host.model.buyer.taxId = data.taxId
            compare(child(s, "taxIdField").text, data.taxId)
            compare(child(s, "lookupButton").enabled, data.on)
        }

        function test_lookupHintColour_data() {
            return [
                { tag: "active", status: "00", text: "Đã điền: Công ty Bánh Ngọt · Đang hoạt động", warning: false },
                { tag: "not active", status: "03",
                  text: "Đã điền: Công ty Bánh Ngọt · Đang hoạt động — kiểm tra lại trước khi xuất hóa đơn", warning: true },
            ]
        }
        function test_lookupHintColour(data) {
            SessionHarness.serve("GET", "/api/misa/*/customers/lookup", 200, JSON.stringify({
                found: true, name: "Công ty Bánh Ngọt", address: "12 Nguyễn Huệ", email: "kt@banh.vn",
                status_code: data.status, active_status: "Đang hoạt động" }))
            const s = editing()
            tap(s, "businessTab")
            typeInto(child(s, "taxIdField"), "0312345678")
            tap(s, "lookupButton")
            const hint = child(s, "lookupHint")
            tryCompare(hint, "visible", true, replyTimeout)
            compare(hint.text, data.text)
            verify(Qt.colorEqual(hint.color, data.warning ? "#ff9500" : "#34c759"))
            compare(child(s, "companyNameField").text, "Công ty Bánh Ngọt")
            compare(child(s, "buyerEmailField").text, "kt@banh.vn")
            compare(SessionHarness.lastQuery("GET", "/api/misa/misa-1/customers/lookup"), "tax_code=0312345678")
        }

        // --- Lines and totals -----------------------------------------------------------------------------

        function test_searchWithoutAccents_data() {
            return [
                { tag: "a name without accents", text: "banh kem", names: ["Bánh kem dâu"] },
                { tag: "other letter case", text: "TRA DAO", names: ["Trà đào cam sả"] },
                { tag: "a code", text: "bm02", names: ["Bánh mì thịt nướng"] },
                { tag: "45 matches show 30", text: "banh quy", count: 30 },
            ]
        }
        function test_searchWithoutAccents(data) {
            SessionHarness.serveMisa(1, 45)
            const s = editing()
            compare(child(s, "itemSearchField").placeholder, "Tìm trong danh mục MISA (48 mục)")
            typeInto(child(s, "itemSearchField"), data.text)
            const rows = resultRows(s)
            if (data.names !== undefined)
                compare(rows.map(r => r.modelData.name), data.names)
            else
                compare(rows.length, data.count)
            verify(!child(s, "noMatch").visible)
        }

        function test_noMatchAndBlankSearch() {
            const s = editing()
            typeInto(child(s, "itemSearchField"), "   ")
            compare(resultRows(s).length, 0)
            verify(!child(s, "noMatch").visible)
            typeInto(child(s, "itemSearchField"), "xyz")
            verify(child(s, "noMatch").visible)
        }

        function test_aTapAddsOrRaisesAndClearsTheSearch() {
            const s = editing()
            const field = child(s, "itemSearchField")
            compare(child(s, "linesHeader").text, "Dòng hóa đơn (0)")
            verify(child(s, "noLines").visible)
            for (let round = 1; round <= 2; ++round) {
                typeInto(field, "kem")
                tap(s, resultRows(s)[0])
                compare(field.text, "")
                compare(resultRows(s).length, 0)
                compare(s.host.model.lineCount, 1)
                tryCompare(line(s, 0), "quantity", round)
            }
            compare(child(s, "linesHeader").text, "Dòng hóa đơn (1)")
            compare(child(line(s, 0), "lineVat").text, "VAT 8%")
        }

        function test_steppingOneDownRemovesTheLine() {
            const s = editing()
            s.host.model.addItem("i-kem")
            const box = child(line(s, 0), "quantityBox")
            compare(box.value, 1)
            reveal(box)
            mouseClick(box.down.indicator)
            tryCompare(s.host.model, "lineCount", 0)
            compare(child(s, "linesHeader").text, "Dòng hóa đơn (0)")
        }

        function test_aNegativePriceStoresZero() {
            const s = editing()
            s.host.model.addItem("i-kem")
            const price = child(line(s, 0), "priceField")
            compare(price.text, "125")
            typeInto(price, "-5")
            tryCompare(line(s, 0), "unitPrice", 0)
            compare(child(s, "grandTotal").text, "0₫")
            typeInto(price, "1.500")
            tryCompare(line(s, 0), "unitPrice", 1500)
        }

        function test_aPriceBeyondTheHighestIsSaidAndHeldBack() {
            const s = editing()
            s.host.model.addItem("i-kem")
            const price = child(line(s, 0), "priceField")
            const problem = child(line(s, 0), "priceProblem")
            verify(!problem.visible)
            typeInto(price, "99.999.999.999.999")
            tryCompare(line(s, 0), "unitPrice", 99999999999999)
            verify(problem.visible)
            compare(problem.text, "Đơn giá tối đa 99.999.999.999₫")
            compare(child(s, "submitFooter").text, "Đơn giá tối đa 99.999.999.999₫")
            verify(!child(s, "submitButton").enabled)
            typeInto(price, "99.999.999.999")
            tryCompare(line(s, 0), "unitPrice", 99999999999)
            verify(!problem.visible)
            verify(child(s, "submitButton").enabled)
        }

        function test_mixedRatesWarn() {
            const s = editing()
            s.host.model.addItem("i-kem")
            s.host.model.addItem("i-tra")
            verify(child(s, "mixedVatWarning").visible)
            compare(child(s, "submitFooter").text, "Các dòng phải cùng thuế suất GTGT")
            verify(!child(s, "submitButton").enabled)
            tap(line(s, 1), "removeLine")
            tryVerify(() => !child(s, "mixedVatWarning").visible)
            verify(child(s, "submitButton").enabled)
            compare(child(s, "submitFooter").text, "Hóa đơn được tạo ở dạng nháp trên MISA meInvoice, chưa phát hành.")
        }

        function test_totals_data() {
            return [
                { tag: "3 × 125 at 8 %", adds: ["i-kem", "i-kem", "i-kem"], sale: "375₫", vat: "30₫", total: "405₫" },
                { tag: "995 at 10 % truncates its VAT", adds: ["i-tra"], sale: "995₫", vat: "99₫", total: "1.094₫" },
                { tag: "no lines", adds: [], sale: "0₫", vat: "0₫", total: "0₫" },
            ]
        }
        function test_totals(data) {
            const s = editing()
            for (const id of data.adds)
                s.host.model.addItem(id)
            compare(child(s, "saleTotal").text, data.sale)
            compare(child(s, "vatTotal").text, data.vat)
            compare(child(s, "grandTotal").text, data.total)
        }

        function test_submitPostsTheRequestIdAndTheFooterShowsTheBlocker() {
            const s = editing()
            compare(child(s, "submitFooter").text, "Chọn ít nhất 1 hàng hóa")
            verify(!child(s, "submitButton").enabled)
            typeInto(child(s, "buyerNameField"), " ")
            compare(child(s, "submitFooter").text, "Nhập tên người mua")
            typeInto(child(s, "buyerNameField"), "Chi Hoa")
            s.host.model.addItem("i-kem")
            SessionHarness.serveHeld("POST", "/api/misa/*/invoices", 200, '{"invoice":{}}')
            tap(s, "submitButton")
            verify(SessionHarness.waitForRequests("POST", "/api/misa/misa-1/invoices", 1))
            verify(child(s, "submitSpinner").visible)
            verify(!child(s, "submitButton").enabled)
            const body = JSON.parse(SessionHarness.lastBody("POST", "/api/misa/misa-1/invoices"))
            verify(body.request_id.length > 0)
            compare(body.buyer.name, "Chi Hoa")
            compare(body.lines.length, 1)
            compare(body.lines[0].id, "i-kem")
            SessionHarness.releaseHeld()
            tryCompare(child(s, "resultPanel"), "visible", true, replyTimeout)
        }

        function test_screenshot() {
            const s = editing({ customerId: "" })
            s.host.model.addItem("i-kem")
            s.host.model.addItem("i-kem")
            typeInto(child(s, "itemSearchField"), "banh")
            child(s, "formState").contentY = 0
            waitForRendering(s.contentItem)
            let saved = false
            s.background.parent.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath("invoice-form")) })
            tryVerify(() => saved, 5000)
        }
    }
}
