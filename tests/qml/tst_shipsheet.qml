import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 560
    height: 760

    ShipSheetHarness { id: harness }

    Component {
        id: sheetComponent
        ShipSheet {}
    }

    TestCase {
        name: "ShipSheet"
        when: windowShown

        // A reply of the fake service under a sanitizer build on a busy machine can take longer than
        // tryCompare's own 5 s; only a failing test waits that long.
        readonly property int replyTimeout: 30000

        readonly property string threeQuotes: JSON.stringify({
            provider_name: "Ahamove",
            quotes: [{ id: "q1", carrier: "Ahamove", service: "Siêu tốc", fee: 32000, eta: "30 phút" },
                     { id: "q2", carrier: "GrabExpress <b>", service: "", fee: 28000 },
                     { id: "q3", carrier: "Lalamove", service: "Tiết kiệm", fee: 25000, eta: "2 giờ" }] })

        function init() {
            harness.holdBookings(false)
            harness.answerQuotes(threeQuotes)
            harness.answerBooking(200, JSON.stringify({ id: "o1", shipping: { carrier: "Ahamove" } }))
        }

        function present(options, address) {
            const model = harness.makeModel(options, address)
            const sheet = createTemporaryObject(sheetComponent, root, { model: model })
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }

        function child(sheet, name) {
            return findChild(sheet.contentItem, name)
        }

        function tap(sheet, name) {
            const item = child(sheet, name)
            verify(item, name)
            verify(item.visible && item.enabled, name + " can be tapped")
            // A stage switch lays the sheet out in the next frame: a click before it lands where the button was.
            waitForItemPolished(sheet.contentItem)
            TestSupport.nextFrame(sheet.contentItem)
            mouseClick(item)
        }

        function askQuotes(sheet) {
            tap(sheet, "quoteButton")
            tryCompare(sheet.model, "hasQuotes", true, replyTimeout)
        }

        function test_channelSection_data() {
            return [
                { tag: "no channel", options: 0, header: false, picker: false, row: false, sent: undefined },
                { tag: "one channel", options: 1, header: false, picker: false, row: true, sent: "s1" },
                { tag: "two channels", options: 2, header: true, picker: true, row: false, sent: "s1" },
            ]
        }

        function test_channelSection(data) {
            const sheet = present(data.options, "12 Lê Lợi")
            compare(child(sheet, "channelHeader").visible, data.header)
            compare(child(sheet, "channelPicker").visible, data.picker)
            compare(child(sheet, "channelRow").visible, data.row)
            if (data.row)
                compare(child(sheet, "channelName").text, "Ahamove")
            if (data.picker) {
                verify(child(sheet, "channel_0").checked, "starts on the first channel")
                tap(sheet, "channel_1")
                compare(sheet.model.optionId, "s2")
                verify(!child(sheet, "channel_0").checked)
                tap(sheet, "channel_0")
            }
            askQuotes(sheet)
            compare(JSON.parse(harness.lastBody("POST", "/api/shipping/orders/*/quote")).option_id, data.sent)
        }

        function test_blankAddressDisablesTheRequest() {
            const sheet = present(1, "")
            const button = child(sheet, "quoteButton")
            verify(!button.enabled)
            sheet.model.address = "  \n "
            verify(!button.enabled)
            compare(child(sheet, "quoteFooter").text,
                    "Danh sách giá lấy từ đơn vị giao hàng đã cài đặt (nhiều hãng/dịch vụ). Bạn chọn một lựa chọn rồi bấm Giao hàng.")
            const field = child(sheet, "addressField")
            field.forceActiveFocus()
            field.cursorPosition = field.length
            keyClick(Qt.Key_A)
            compare(sheet.model.address, "  \n a")
            verify(button.enabled)
        }

        function test_quotesSwitchStageAndTheMarkMoves() {
            const sheet = present(2, "12 Lê Lợi")
            askQuotes(sheet)
            verify(!child(sheet, "addressField").visible)
            verify(child(sheet, "quoteList").visible)
            const first = child(sheet, "quote_0")
            const second = child(sheet, "quote_1")
            compare(findChild(first, "mark").name, "largecircle.fill.circle")
            compare(findChild(second, "mark").name, "circle")
            compare(findChild(first, "quoteTitle").text, "Ahamove · Siêu tốc")
            compare(findChild(first, "quoteEta").text, "⏱ 30 phút")
            compare(findChild(second, "quoteTitle").text, "GrabExpress <b>")
            compare(findChild(second, "quoteTitle").textFormat, Text.PlainText)
            verify(!findChild(second, "quoteEta").visible)
            compare(findChild(second, "quoteFee").text, "28.000₫")
            verify(child(sheet, "shipButton").enabled)
            compare(child(sheet, "addressFooter").text, "Giao tới: 12 Lê Lợi")
            TestSupport.nextFrame(sheet.contentItem)
            grabImage(sheet.Overlay.overlay).save(TestSupport.screenshotPath("shipsheet-quotes"))

            mouseClick(second)
            compare(sheet.model.pickedId, "q2")
            compare(findChild(second, "mark").name, "largecircle.fill.circle")
            compare(findChild(first, "mark").name, "circle")
            mouseClick(second)
            compare(sheet.model.pickedId, "q2")

            tap(sheet, "resetButton")
            verify(child(sheet, "addressField").visible)
            compare(child(sheet, "quoteFooter").text,
                    "Danh sách giá lấy từ Ahamove (nhiều hãng/dịch vụ). Bạn chọn một lựa chọn rồi bấm Giao hàng.")
        }

        function test_addressStageScreenshot() {
            const sheet = present(2, "12 Lê Lợi, Quận 1")
            harness.answerQuotes(JSON.stringify({ quotes: [] }))
            tap(sheet, "quoteButton")
            tryCompare(child(sheet, "errorText"), "text", "Không có đơn vị giao hàng nào báo giá cho địa chỉ này.", replyTimeout)
            verify(child(sheet, "addressField").visible)
            TestSupport.nextFrame(sheet.contentItem)
            grabImage(sheet.Overlay.overlay).save(TestSupport.screenshotPath("shipsheet-address"))
        }

        function test_bookingOutcomes_data() {
            return [
                { tag: "expired quote", status: 409, message: "Báo giá đã hết hiệu lực", stage: false },
                { tag: "another refusal", status: 409, message: "Đơn đã có vận đơn", stage: true },
            ]
        }

        function test_bookingOutcomes(data) {
            const sheet = present(1, "12 Lê Lợi")
            sheet.model.weight = "1,5"
            askQuotes(sheet)
            harness.answerBooking(data.status, JSON.stringify({ message: data.message }))
            tap(sheet, "shipButton")
            tryCompare(child(sheet, "errorText"), "text", data.message, replyTimeout)
            compare(sheet.model.hasQuotes, data.stage)
            compare(child(sheet, "addressField").visible, !data.stage)
            compare(child(sheet, "quoteList").visible, data.stage)
            verify(sheet.opened, "a failure never closes the sheet")
            compare(sheet.model.address, "12 Lê Lợi")
        }

        function test_successClosesOnce() {
            const before = harness.shippedCount
            const sheet = present(1, "12 Lê Lợi")
            askQuotes(sheet)
            tap(sheet, "shipButton")
            tryCompare(sheet, "visible", false)
            compare(harness.shippedCount, before + 1)
            compare(JSON.parse(harness.lastBody("POST", "/api/shipping/orders/*/ship")).quote_id, "q1")
        }

        function test_closeNeverShipsButARunningBookingDelivers() {
            const before = harness.shippedCount
            let sheet = present(1, "12 Lê Lợi")
            tap(sheet, "closeButton")
            tryCompare(sheet, "visible", false)
            compare(harness.shippedCount, before)

            sheet = present(1, "12 Lê Lợi")
            const model = sheet.model
            askQuotes(sheet)
            harness.holdBookings(true)
            tap(sheet, "shipButton")
            verify(model.isBusy)
            tap(sheet, "closeButton")
            tryCompare(sheet, "visible", false)
            sheet.destroy()
            harness.releaseBooking()
            tryCompare(harness, "shippedCount", before + 1, replyTimeout)
            verify(!model.isBusy)
        }
    }
}
