import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The orders screen over the try-out's own data set, as the demo service serves it: an order made through
// the screens for a customer of the register shows that customer in the list, in the order's detail and on
// its printed receipt.
Item {
    id: root
    width: 1200
    height: 900

    Component {
        id: screenComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: true }
    }
    Component {
        id: settingsComponent
        PrinterSettings {}
    }

    TestCase {
        name: "DemoOrder"
        when: windowShown

        readonly property int replyTimeout: 30000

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
        function row(picker, list, index) {
            const l = child(picker, list)
            tryVerify(() => l.itemAtIndex(index) !== null, replyTimeout)
            return l.itemAtIndex(index)
        }

        function test_anOrderForACustomerOfTheRegisterKeepsTheirName() {
            verify(SessionHarness.signInDemo())
            // The shop's receipt printer, printing text that reads back.
            const settings = createTemporaryObject(settingsComponent, root)
            const printer = settings.newPrinter()
            printer.name = "Quầy"
            printer.host = "127.0.0.1"
            printer.mode = "text"
            settings.save(printer, String(PrintingHarness.printerPort()))

            const screen = createTemporaryObject(screenComponent, root)
            const list = findChild(screen, "orderList")
            tryVerify(() => list.count > 0, replyTimeout)
            mouseClick(findChild(screen, "createButton"))
            tryVerify(() => findChild(screen, "newOrderLoader").item !== null)
            const sheet = findChild(screen, "newOrderLoader").item
            tryCompare(sheet, "opened", true)
            tryVerify(() => findChild(sheet.contentItem, "formState") !== null)
            const form = findChild(sheet.contentItem, "orderForm")

            // "Chọn khách hàng", a customer found by a name typed without accents.
            tap(form, "pickButton")
            const picker = findChild(form, "customerPicker")
            tryCompare(picker, "opened", true)
            const search = child(picker, "searchField")
            search.forceActiveFocus()
            for (const ch of "ngoc")
                keyClick(ch)
            SessionHarness.advanceClock(350)
            tryVerify(() => sheet.host.model.customer.results.length > 0
                            && sheet.host.model.customer.results.every(c => c.name.indexOf("Ngọc") >= 0), replyTimeout)
            const hit = sheet.host.model.customer.results[0]
            const name = hit.name
            const phone = hit.contactLine.split(" · ")[0]
            mouseClick(row(picker, "customerList", 0))
            tryCompare(picker, "opened", false)
            compare(sheet.host.model.customer.selected.name, name)

            // A product, then "Tạo đơn".
            tap(form, "addProductButton")
            const products = findChild(form, "productPicker")
            tryCompare(products, "opened", true)
            mouseClick(row(products, "productList", 0))
            tryCompare(products, "opened", false)
            tap(form, "submitButton")
            tryVerify(() => child(form, "resultPanel").visible, replyTimeout)
            const number = sheet.host.model.submission.createdOrderNumber
            tap(child(form, "resultPanel"), "panelButton")
            tryVerify(() => findChild(screen, "newOrderLoader").item === null)

            // The list: the new order first, with the customer's name.
            tryVerify(() => list.itemAtIndex(0) !== null
                            && findChild(list.itemAtIndex(0), "orderRowDrawing").orderNumber === number, replyTimeout)
            const first = list.itemAtIndex(0)
            compare(findChild(first, "orderRowDrawing").customer, name)

            // The detail: the customer's name and phone.
            mouseClick(first)
            tryVerify(() => findChild(screen, "orderDetail") !== null
                            && findChild(findChild(screen, "orderDetail"), "orderNumber").text === number, replyTimeout)
            const detail = findChild(screen, "orderDetail")
            // The customer of the register is a link to their record.
            tryVerify(() => findChild(detail, "customerLink").visible, replyTimeout)
            compare(findChild(detail, "customerLinkName").value, name)
            verify(findChild(detail, "customerPhone").visible)
            compare(findChild(detail, "customerPhone").value, phone)

            // The receipt printed from the detail.
            const printed = PrintingHarness.receipts()
            mouseClick(findChild(detail, "printButton"))
            tryVerify(() => PrintingHarness.receipts() === printed + 1 && PrintingHarness.lastReceiptLines().length > 0,
                      replyTimeout)
            const lines = PrintingHarness.lastReceiptLines()
            const customerLine = lines.find(l => l.startsWith("Khach"))
            verify(customerLine !== undefined, lines.join("\n"))
            // Text receipts print without accents.
            verify(customerLine.endsWith(PrintingHarness.asciiFold(name)), customerLine)
        }
    }
}
