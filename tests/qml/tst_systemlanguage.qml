import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Run under the C locale (LANG=C.UTF-8, as a fresh machine has it): what the screens show is still written
// the Vietnamese way, and a dialog whose button Qt names (the test print's notice) speaks Vietnamese in every
// visible text.
Item {
    id: root
    width: 700
    height: 1000

    Component {
        id: printersComponent
        PrintersView { anchors.fill: parent }
    }
    Component {
        id: remindersComponent
        InternalRemindersSheet {}
    }
    Component {
        id: invoiceComponent
        InvoiceSheet { conversationId: "c-1"; contactName: "Chị Hoa"; contactPhone: "0912345678" }
    }

    TestCase {
        name: "SystemLanguage"
        when: windowShown

        readonly property int replyTimeout: 30000
        // Qt's own English for the texts it draws; none may show.
        readonly property var english: ["Filter", "File name", "Open", "Cancel", "Close", "Save", "OK", "Yes", "No"]

        // Every text an item and its descendants show, in tree order.
        function visibleTexts(item, out) {
            out = out || []
            if (!item || !item.visible || item.opacity === 0)
                return out
            if (typeof item.text === "string" && item.text.trim() !== "")
                out.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                visibleTexts(item.children[i], out)
            return out
        }
        function overlayTexts() {
            return visibleTexts(root.Overlay.overlay)
        }
        // The button of the overlay that reads `text`.
        function overlayButton(text, item) {
            item = item || root.Overlay.overlay
            if (!item || !item.visible)
                return null
            if (item.text === text && item.clicked !== undefined && item.pressed !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = overlayButton(text, item.children[i])
                if (found)
                    return found
            }
            return null
        }
        function noEnglish(texts) {
            for (const text of texts)
                verify(english.indexOf(text.replace(/&/g, "")) < 0, "Qt's English shows: " + text + " in " + JSON.stringify(texts))
        }

        function test_theTestPrintNoticeSpeaksVietnamese() {
            verify(SessionHarness.signIn("", "ws-own"))
            const v = createTemporaryObject(printersComponent, root)
            const printer = v.settings.newPrinter()
            printer.name = "Bếp"
            printer.host = "127.0.0.1"
            printer.paper = 58
            printer.mode = "text"
            v.settings.save(printer, String(PrintingHarness.printerPort()))
            waitForRendering(v)
            mouseClick(findChild(findChild(v, "printerRow-" + printer.id), "testButton"))
            tryVerify(() => v.alert.opened)
            const texts = overlayTexts()
            noEnglish(texts)
            compare(texts.filter((text, i) => texts.indexOf(text) === i).sort(),
                    ["Máy in", "Đã gửi phiếu in thử tới Bếp.", "Đóng"].sort())
            mouseClick(overlayButton("Đóng"))
            tryVerify(() => !v.alert.visible)
            v.settings.removeById(printer.id)
        }

        function test_reminderLinesInTheVietnameseForms() {
            verify(SessionHarness.signIn())
            const chatId = SessionHarness.serveReminders(false, false)
            const sheet = createTemporaryObject(remindersComponent, root, { chatId: chatId, myId: "u-lan", isGroupAdmin: false })
            sheet.open()
            tryVerify(() => sheet.opened && sheet.model !== null)
            tryVerify(() => sheet.list.count === 3)
            const lines = []
            tryVerify(() => {
                lines.length = 0
                const items = sheet.list.contentItem.children
                for (let i = 0; i < items.length; ++i) {
                    const status = findChild(items[i], "reminderStatus")
                    if (status && items[i].reminderId !== undefined)
                        lines.push(status.text)
                }
                return lines.length === 3
            })
            lines.sort()
            compare(lines, ["Kế tiếp: 16/11/2023 08:00 · Hằng ngày · đến 31/12/2023",
                            "Kế tiếp: 18/11/2023 09:30 · Hằng tuần",
                            "Đã hoàn tất"])
            sheet.close()
            tryVerify(() => !sheet.visible)
        }

        function test_invoiceNumbersInTheVietnameseForm() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serveMisa(1, 0)
            const s = createTemporaryObject(invoiceComponent, root)
            s.open()
            tryCompare(s, "opened", true)
            tryVerify(() => s.host.model !== null)
            tryVerify(() => findChild(s.contentItem, "formState") !== null, replyTimeout)
            tryCompare(s.host.model, "isLoading", false, replyTimeout)
            s.host.model.addItem("i-kem")
            let price = null
            tryVerify(() => (price = findChild(s.contentItem, "priceField")) !== null)
            const form = findChild(s.contentItem, "formState")
            form.contentY = Math.max(0, price.mapToItem(form.contentItem, 0, 0).y - 20)
            mouseClick(price)
            tryVerify(() => price.activeFocus)
            price.selectAll()
            for (const ch of "25000")
                keyClick(ch)
            keyClick(Qt.Key_Return)
            tryCompare(findChild(s.contentItem, "lineRows").itemAt(0), "unitPrice", 25000)
            compare(price.text, "25.000")
            compare(findChild(s.contentItem, "saleTotal").text, "25.000₫")
            compare(findChild(s.contentItem, "vatTotal").text, "2.000₫")
            compare(findChild(s.contentItem, "grandTotal").text, "27.000₫")
            s.close()
            tryVerify(() => !s.visible)
        }
    }
}
