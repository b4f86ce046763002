import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 480
    height: 1400

    Component {
        id: printersComponent
        PrintersView { anchors.fill: parent }
    }
    Component {
        id: popupComponent
        RemotePrintPopup {}
    }
    // A coordinator's phase as the popup reads it.
    Component {
        id: phaseComponent
        QtObject {
            property string phaseName: ""
            property string orderLabel: ""
            property string requestedBy: ""
            property string message: ""
            property int closes: 0
            function close() { closes += 1; if (phaseName !== "printing") phaseName = "" }
        }
    }

    TestCase {
        name: "Printing"
        when: windowShown

        function initTestCase() {
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function view() {
            const v = createTemporaryObject(printersComponent, root)
            verify(v)
            // Every test starts without printers and with the switches as they were made.
            for (const id of v.settings.printers ? ids(v) : [])
                v.settings.removeById(id)
            PrinterStore.allowRemotePrint = false // quietly: no registration
            for (const kind of ["dine_in", "pickup", "delivery"])
                v.settings.setPriceHidden(kind, false)
            v.settings.originsText = ""
            return v
        }
        function ids(v) {
            const result = []
            for (let i = 0; i < v.settings.printers.rowCount(); ++i)
                result.push(v.settings.printers.data(v.settings.printers.index(i, 0), Qt.UserRole + 1))
            return result
        }
        function addPrinter(v, name, host, port, paper, mode) {
            const p = v.settings.newPrinter()
            p.name = name
            p.host = host
            p.paper = paper
            p.mode = mode
            v.settings.save(p, String(port))
            return p.id
        }
        // Typing as the user does (the field's edit signal), Vietnamese letters included.
        function type(item, text) {
            item.forceActiveFocus()
            item.text = text
            item.textEdited()
        }
        function shoot(item, name) {
            waitForRendering(item)
            grabImage(item).save(TestSupport.screenshotPath(name))
        }

        function test_emptyListAndTheRemoteFooters() {
            const v = view()
            const empty = findChild(v, "emptyPrinters")
            verify(empty.visible)
            compare(empty.text, "Chưa có máy in. Máy in và máy tính cần cùng mạng Wi-Fi.")
            const footer = findChild(v, "remoteFooter")
            compare(footer.text, "Bật để máy này nhận lệnh in từ web. Tắt thì server không gửi lệnh in về máy này.")
            mouseClick(findChild(v, "remoteSwitch"))
            verify(v.settings.allowRemotePrint)
            compare(footer.text, "Đang bật nhưng chưa có máy in — hãy thêm máy in ở trên. Máy này chưa nhận lệnh in.")
            addPrinter(v, "Quầy", "192.168.1.50", 9100, 80, "image")
            verify(footer.text.startsWith("Máy này nhận lệnh in từ web (đơn hàng → In)"))
            verify(!empty.visible)
            compare(findChild(v, "workspaceFooter").text,
                    "Lưu trên thiết bị này, riêng cho workspace «" + Session.workspaceName + "».")
        }

        function test_switchingRemotePrintingRegistersEachTime() {
            const v = view()
            SessionHarness.serve("PUT", "/api/print/devices", 200, "{}")
            const before = SessionHarness.requestCount("PUT", "/api/print/devices")
            v.settings.allowRemotePrint = true
            verify(SessionHarness.waitForRequests("PUT", "/api/print/devices", before + 1))
            compare(JSON.parse(SessionHarness.lastBody("PUT", "/api/print/devices")).enabled, true)
            v.settings.allowRemotePrint = false
            verify(SessionHarness.waitForRequests("PUT", "/api/print/devices", before + 2))
            const last = JSON.parse(SessionHarness.lastBody("PUT", "/api/print/devices"))
            compare(last.enabled, false)
        }

        function test_rowsDefaultMarkAndTestPrints() {
            const v = view()
            const first = addPrinter(v, "Quầy", "192.168.1.50", 9100, 80, "image")
            const good = addPrinter(v, "Bếp", "127.0.0.1", PrintingHarness.printerPort(), 58, "text")
            const bad = addPrinter(v, "Kho", "127.0.0.1", PrintingHarness.refusedPort(), 58, "text")
            waitForRendering(v)
            compare(findChild(findChild(v, "printerRow-" + first), "printerLine").text,
                    "192.168.1.50:9100 · 80mm · đủ dấu")
            compare(findChild(findChild(v, "printerRow-" + good), "printerLine").text.endsWith("58mm · nhanh"), true)
            let badges = 0
            for (const id of [first, good, bad])
                badges += findChild(findChild(v, "printerRow-" + id), "defaultBadge").visible ? 1 : 0
            compare(badges, 1)
            verify(findChild(findChild(v, "printerRow-" + first), "defaultBadge").visible)
            shoot(v, "printers-settings")

            const receipts = PrintingHarness.receipts()
            mouseClick(findChild(findChild(v, "printerRow-" + good), "testButton"))
            compare(v.settings.testingId, good)
            verify(findChild(findChild(v, "printerRow-" + good), "testSpinner").visible)
            verify(!findChild(findChild(v, "printerRow-" + first), "testButton").enabled)
            verify(!findChild(findChild(v, "printerRow-" + bad), "testButton").enabled)
            tryVerify(() => v.alert.opened)
            compare(v.settings.message, "Đã gửi phiếu in thử tới Bếp.")
            // The alert follows the bytes leaving the app; the printer accepts the job on its own turn.
            tryVerify(() => PrintingHarness.receipts() === receipts + 1)
            compare(v.settings.testingId, "")
            v.alert.close()
            tryVerify(() => !v.alert.visible)

            mouseClick(findChild(findChild(v, "printerRow-" + bad), "testButton"))
            tryVerify(() => v.alert.opened)
            compare(v.settings.message,
                    "Không in được: máy in từ chối kết nối. Kiểm tra địa chỉ IP và cổng (thường là 9100).")
            v.alert.close()
            tryVerify(() => !v.alert.visible)

            // Deleting the default passes the mark to the first remaining printer. (The row's "Xóa" is not
            // swiped open here: Qt 6.4 leaks the revealed item of a swipe delegate that is destroyed later.)
            v.settings.removeById(first)
            compare(ids(v), [good, bad])
            verify(findChild(findChild(v, "printerRow-" + good), "defaultBadge").visible)
        }

        function test_originsAndKinds() {
            const v = view()
            const field = findChild(v, "originsField")
            type(field, " GrabFood , ,shopeefood ,,")
            field.editingFinished()
            compare(field.text, "GrabFood, shopeefood")
            compare(v.settings.originsText, "GrabFood, shopeefood")

            mouseClick(findChild(v, "kind-dine_in"))
            mouseClick(findChild(v, "kind-pickup"))
            compare(v.settings.hiddenPriceKinds, ["dine_in", "pickup"])
            mouseClick(findChild(v, "kind-dine_in"))
            mouseClick(findChild(v, "kind-dine_in"))
            compare(v.settings.hiddenPriceKinds, ["pickup", "dine_in"])
        }

        function test_editSheet() {
            const v = view()
            const sheet = v.editSheet
            mouseClick(findChild(v, "addPrinterButton"))
            tryVerify(() => sheet.opened)
            compare(findChild(sheet.contentItem, "sheetTitle").text, "Thêm máy in")
            compare(findChild(sheet.contentItem, "portField").text, "9100")
            verify(!findChild(sheet.contentItem, "deleteButton").visible)
            verify(findChild(sheet.contentItem, "cutSwitch").checked, JSON.stringify(sheet.draft))
            verify(findChild(sheet.contentItem, "paper80").checked)
            verify(findChild(sheet.contentItem, "mode-image").checked)
            const save = findChild(sheet.contentItem, "saveButton")
            verify(!save.enabled)
            type(findChild(sheet.contentItem, "nameField"), "Quầy")
            // A host that is no address keeps "Lưu" off and says why; an empty one only keeps it off.
            const hostProblem = findChild(sheet.contentItem, "hostProblem")
            verify(!hostProblem.visible)
            for (const host of ["999.1.1", "192.168.1", "192.168.1.256", "192.168.1.0/24", "may in"]) {
                type(findChild(sheet.contentItem, "hostField"), host)
                verify(!save.enabled, host)
                verify(hostProblem.visible, host)
                compare(hostProblem.text, "Địa chỉ máy in không hợp lệ (ví dụ 192.168.1.50)")
            }
            type(findChild(sheet.contentItem, "hostField"), "")
            verify(!hostProblem.visible)
            type(findChild(sheet.contentItem, "hostField"), "  192.168.1.60 ")
            verify(save.enabled)
            verify(!hostProblem.visible)
            const port = findChild(sheet.contentItem, "portField")
            for (const text of ["", "0", "65536", "-1", "8 0", "99999999999999999999"]) {
                type(port, text)
                verify(!save.enabled, text)
            }
            shoot(sheet.parent, "printer-edit-sheet")
            type(port, "+80")
            verify(save.enabled)
            mouseClick(save)
            tryVerify(() => !sheet.visible)
            const id = ids(v)[0]
            const stored = v.settings.printer(id)
            compare(stored.port, 80)
            compare(stored.host, "192.168.1.60")
            compare(stored.name, "Quầy")

            // Editing: the port forms, cancel, delete while invalid.
            for (const [text, saved] of [["65535", 65535], ["0080", 80]]) {
                mouseClick(findChild(v, "printerRow-" + id))
                tryVerify(() => sheet.opened)
                compare(findChild(sheet.contentItem, "sheetTitle").text, "Sửa máy in")
                type(findChild(sheet.contentItem, "portField"), text)
                mouseClick(findChild(sheet.contentItem, "saveButton"))
                tryVerify(() => !sheet.visible)
                compare(v.settings.printer(id).port, saved)
            }
            mouseClick(findChild(v, "printerRow-" + id))
            tryVerify(() => sheet.opened)
            type(findChild(sheet.contentItem, "nameField"), "Khác")
            mouseClick(findChild(sheet.contentItem, "cancelButton"))
            tryVerify(() => !sheet.visible)
            compare(v.settings.printer(id).name, "Quầy")

            mouseClick(findChild(v, "printerRow-" + id))
            tryVerify(() => sheet.opened)
            type(findChild(sheet.contentItem, "nameField"), "")
            type(findChild(sheet.contentItem, "portField"), "x")
            verify(!findChild(sheet.contentItem, "saveButton").enabled)
            // Deleting asks first: "Hủy" goes back to the sheet with its edits, "Xóa" deletes and closes it.
            mouseClick(findChild(sheet.contentItem, "deleteButton"))
            const ask = v.deleteDialog
            tryVerify(() => ask.opened)
            compare(ask.title, "Xóa máy in?")
            compare(findChild(ask.contentItem, "deleteMessage").text, "\u201CQuầy\u201D sẽ bị xóa khỏi danh sách máy in.")
            mouseClick(findChild(ask.footer, "deleteCancel"))
            tryVerify(() => !ask.visible)
            verify(sheet.opened)
            compare(findChild(sheet.contentItem, "portField").text, "x")
            compare(ids(v), [id])
            mouseClick(findChild(sheet.contentItem, "deleteButton"))
            tryVerify(() => ask.opened)
            mouseClick(findChild(ask.footer, "deleteConfirm"))
            tryVerify(() => !ask.visible && !sheet.visible)
            compare(ids(v).length, 0)
        }

        function test_swipedDeleteAsksFirst() {
            const v = view()
            const id = addPrinter(v, "Bếp", "192.168.1.70", 9100, 58, "text")
            // What the row's "Xóa" calls: the row is not swiped open, since Qt 6.4 leaks the revealed item of a
            // swipe delegate that is destroyed later.
            v.askDelete(id, "Bếp", false)
            tryVerify(() => v.deleteDialog.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !v.deleteDialog.visible)
            compare(ids(v), [id], "a dismissed question deletes nothing")
            v.askDelete(id, "Bếp", false)
            tryVerify(() => v.deleteDialog.opened)
            mouseClick(findChild(v.deleteDialog.footer, "deleteConfirm"))
            tryVerify(() => !v.deleteDialog.visible)
            compare(ids(v).length, 0)
        }

        function test_popupPhases() {
            const coordinator = createTemporaryObject(phaseComponent, root)
            const popup = createTemporaryObject(popupComponent, root, { coordinator: coordinator })
            verify(!popup.visible)
            coordinator.orderLabel = "đơn DH-123"
            coordinator.requestedBy = "<b>Lan</b>"
            coordinator.phaseName = "printing"
            verify(popup.visible)
            compare(findChild(popup, "headline").text, "Đang in đơn DH-123…")
            compare(findChild(popup, "requester").text, "Yêu cầu từ <b>Lan</b>")
            compare(findChild(popup, "requester").textFormat, Text.PlainText)
            mouseClick(findChild(popup, "backdrop"), 5, 5)
            compare(coordinator.phaseName, "printing")
            shoot(popup, "remote-print-popup")

            coordinator.phaseName = "done"
            compare(findChild(popup, "headline").text, "Đã in đơn DH-123")
            verify(!findChild(popup, "requester").visible)
            mouseClick(findChild(popup, "backdrop"), 5, 5)
            verify(!popup.visible)

            coordinator.phaseName = "failed"
            coordinator.message = "Không in được: máy in từ chối kết nối."
            compare(findChild(popup, "headline").text, "Không in được đơn DH-123")
            compare(findChild(popup, "failure").text, "Không in được: máy in từ chối kết nối.")
            mouseClick(findChild(popup, "closeButton"))
            verify(!popup.visible)
        }
    }
}
