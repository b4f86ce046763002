import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The customers screen over a real session on the fake service: the list with its paging, search, label
// filter and overlay states, the rows, tagging, the new-customer sheet and both layouts.
Item {
    id: root
    width: 1000
    height: 720

    Component {
        id: screenComponent
        CustomersScreen { anchors.fill: parent; session: Session; regular: width >= 700 }
    }

    TestCase {
        name: "Customers"
        when: windowShown

        readonly property string list: "/api/customers"

        function init() {
            root.width = 1000
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function screen() {
            const s = createTemporaryObject(screenComponent, root)
            verify(s)
            return s
        }
        function listOf(s) {
            tryVerify(() => findChild(s, "customerList") !== null)
            return findChild(s, "customerList")
        }
        function loaded(s, count) {
            const l = listOf(s)
            tryCompare(l, "count", count)
            waitForItemPolished(l)
            return l
        }
        function rowAt(l, index) {
            l.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => l.itemAtIndex(index) !== null)
            return l.itemAtIndex(index)
        }
        function queries() { return SessionHarness.queries("GET", list) }
        // Waits until the list requests are exactly these, then checks nothing more came.
        function expectQueries(expected, message) {
            tryVerify(() => queries().length >= expected.length, 5000, message)
            compare(queries(), expected, message)
        }
        function typeText(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }
        // The picker's row of a label.
        function pickerRow(sheet, labelId) {
            const rows = sheet.labelList
            for (let i = 0; i < rows.count; ++i) {
                const row = rows.itemAtIndex(i)
                if (row && row.objectName === "pickerRow_" + labelId)
                    return row
            }
            return null
        }
        // A filter chip, scrolled into view first.
        function clickChip(s, name) {
            const row = findChild(s, "chipsRow")
            const chip = findChild(s, name)
            row.contentX = Math.max(0, Math.min(chip.x, row.contentWidth - row.width))
            mouseClick(chip)
        }
        function click(item, name) {
            const child = findChild(item, name)
            verify(child, name)
            verify(child.visible, name + " is visible")
            mouseClick(child)
            return child
        }

        function test_theFirstPageTheCountLineAndTheNextPageWhenItsRowsComeIntoView() {
            SessionHarness.serveCustomers(130)
            const s = screen()
            const l = loaded(s, 25)
            compare(queries(), ["page=1&limit=25"])
            tryCompare(findChild(s, "countLine"), "text", "Đã tải 25 / 130 khách")
            tryVerify(() => !findChild(s, "loadingSpinner").visible)

            rowAt(l, 16)
            compare(queries().length, 1, "a row before count−8 asks nothing")
            rowAt(l, 17)
            tryCompare(l, "count", 50)
            compare(queries(), ["page=1&limit=25", "page=2&limit=25"])
            compare(findChild(s, "countLine").text, "Đã tải 50 / 130 khách")
        }

        function test_searchLoadsOnlyOnSubmitAndWhenTheFieldEmpties() {
            SessionHarness.serveCustomers(30)
            const s = screen()
            loaded(s, 25)
            const field = findChild(s, "searchField")
            typeText(field, "1")
            compare(queries().length, 1, "typing sends nothing")

            keyClick(Qt.Key_Return)
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=1"], "Return")
            verify(!field.activeFocus, "the keyboard goes")
            click(s, "searchButton")
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=1", "page=1&limit=25&search=1"],
                          "Tìm")

            // Deleting one by one reloads once, when the last character goes.
            field.forceActiveFocus()
            field.cursorPosition = field.length
            keyClick(Qt.Key_Backspace)
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=1", "page=1&limit=25&search=1",
                           "page=1&limit=25"], "emptied")

            typeText(field, "Kh 2")
            compare(queries().length, 4)
            keyClick(Qt.Key_Backspace)
            compare(queries().length, 4, "one character less loads nothing")
            click(s, "clearButton")
            compare(field.text, "")
            expectQueries(["page=1&limit=25", "page=1&limit=25&search=1", "page=1&limit=25&search=1",
                           "page=1&limit=25", "page=1&limit=25"], "the clear button")
        }

        function test_labelChipsFilterAndTheSelectedChipAgainLoadsNothing() {
            SessionHarness.serveCustomers(30)
            const s = screen()
            loaded(s, 25)
            tryVerify(() => findChild(s, "chipsRow").visible)
            const all = findChild(s, "chipAll")
            verify(all.selected)
            compare(findChild(findChild(s, "chip_lb-c"), "dot").color, Theme.blue, "a colour that does not parse")
            compare(findChild(findChild(s, "chip_lb-e"), "dot").color, Theme.blue, "no colour")
            compare(findChild(findChild(s, "chip_lb-b"), "dot").color, Qt.color("#E74C3C"))

            clickChip(s, "chip_lb-b")
            expectQueries(["page=1&limit=25", "page=1&limit=25&label=lb-b"])
            verify(findChild(s, "chip_lb-b").selected && !all.selected)
            clickChip(s, "chip_lb-b")
            clickChip(s, "chipNone")
            expectQueries(["page=1&limit=25", "page=1&limit=25&label=lb-b", "page=1&limit=25&label=__none__"],
                          "the selected chip again sends nothing")
            clickChip(s, "chipAll")
            expectQueries(["page=1&limit=25", "page=1&limit=25&label=lb-b", "page=1&limit=25&label=__none__",
                           "page=1&limit=25"])
        }

        function test_theFourOverlayStates() {
            SessionHarness.serveNothing("GET", list)
            const s = screen()
            listOf(s)
            tryVerify(() => findChild(s, "loadingSpinner").visible)

            SessionHarness.serve("GET", list, 500, '{"message":"Máy chủ đang bận <b>x</b>"}')
            s.screenState.model.startReload()
            const error = findChild(s, "errorState")
            tryVerify(() => error.visible)
            compare(error.title, "Không tải được")
            compare(error.message, "Máy chủ đang bận <b>x</b>")
            verify(!findChild(s, "emptyState").visible)

            SessionHarness.serveCustomers(0)
            click(s, "retryButton")
            const empty = findChild(s, "emptyState")
            tryVerify(() => empty.visible)
            compare(empty.title, "Chưa có khách hàng")
            verify(!error.visible)

            clickChip(s, "chipNone")
            tryCompare(empty, "title", "Không tìm thấy")
            tryVerify(() => empty.visible)
        }

        function test_rowsShowContactsChannelsChipsAndPlainText() {
            const picture = TestSupport.servePicture("/evil.png", "red", 10, 10)
            const first = [
                { id: "x1", name: "<b>Lan</b><img src=\"" + picture + "\">", phone: "0901 234 567",
                  email: "lan@x.vn", label_ids: ["lb-a", "lb-b", "lb-c", "lb-d", "lb-e"],
                  contacts: [{ id: "k1", channel_type: "zalo_oa" }, { id: "k2", channel_type: "facebook" },
                             { id: "k3" }, { id: "k4", channel_type: "facebook" },
                             { id: "k5", channel_type: "telegram" }, { id: "k6", channel_type: "email" }] },
                { id: "x2", name: "Hai", phone: "", email: "hai@x.vn", label_ids: [] },
                { id: "x3", name: "", phone: "0902", label_ids: ["gone", "lb-a"] },
                { id: "x4", name: "Bốn", label_ids: ["gone"] },
            ]
            SessionHarness.serveCustomers(0, JSON.stringify(first))
            const s = screen()
            const l = loaded(s, 4)
            tryVerify(() => findChild(s, "chipsRow").visible) // the labels are in

            const cases = [
                { title: first[0].name, contact: "0901 234 567 · lan@x.vn", badges: ["email", "facebook", "telegram"],
                  chips: 3, overflow: "+2", tag: "tag.fill" },
                { title: "Hai", contact: "hai@x.vn", badges: [], chips: 0, overflow: "", tag: "tag" },
                { title: "0902", contact: "0902", badges: [], chips: 1, overflow: "", tag: "tag.fill" },
                { title: "Bốn", contact: "", badges: [], chips: 0, overflow: "", tag: "tag" },
            ]
            for (let i = 0; i < cases.length; ++i) {
                const c = cases[i]
                const row = rowAt(l, i)
                // The row is drawn by one item: its texts are drawn as they came, never read as markup.
                const drawing = findChild(row, "customerRowDrawing")
                compare(drawing.displayName, c.title, "row " + i)
                compare(drawing.contactLine, c.contact, "row " + i)
                verify(drawing.drawnTexts.indexOf(c.title) >= 0, "row " + i)
                compare(drawing.channels, c.badges, "row " + i)
                compare(drawing.shownChips, c.chips, "row " + i)
                compare(drawing.overflowText, c.overflow, "row " + i)
                verify(findChild(row, "tagButton").visible)
                compare(drawing.tagSymbol, c.tag, "row " + i)
                verify(row.swipe.enabled)
            }
            compare(TestSupport.requestCount("/evil.png"), 0, "markup never loads a picture")
        }

        function test_withoutManageNoTagButtonSwipeOrMenu() {
            verify(SessionHarness.signIn("", "ws-team", [{ method: "GET", path: "/api/workspaces/ws-team/members",
                body: '[{"id":"m-2","user":{"id":"u-lan"},"permissions":["contacts:view"],"groups":[]}]' }]))
            SessionHarness.serveCustomers(3)
            const s = screen()
            const l = loaded(s, 3)
            verify(!findChild(s, "addCustomerButton").visible)
            const row = rowAt(l, 0)
            verify(!findChild(row, "tagButton").visible)
            verify(!row.swipe.enabled)
            mouseClick(row, 40, 20, Qt.RightButton)
            verify(!findChild(s, "contextMenu").opened)
            // Only the labels the customer has: no chips line without labels or tagging.
            verify(!findChild(rowAt(l, 2), "customerRowDrawing").showsChipsLine, "customer 3 has no label")
        }

        function test_thePickerSavesEachTapAndARefusalRestoresMarksAndChips() {
            SessionHarness.serveCustomers(3)
            const s = screen()
            const l = loaded(s, 3)
            tryVerify(() => findChild(s, "chipsRow").visible)
            const row = rowAt(l, 0) // "Khách 1" with lb-b
            compare(findChild(row, "customerRowDrawing").shownChips, 1)
            click(row, "tagButton")
            const sheet = findChild(s, "labelPicker")
            tryVerify(() => sheet.opened)
            compare(findChild(sheet, "pickerTitle").text, "Khách 1")

            const patch = "/api/customers/c-001/labels"
            mouseClick(pickerRow(sheet, "lb-a"))
            tryVerify(() => SessionHarness.requestCount("PATCH", patch) === 1)
            compare(JSON.parse(SessionHarness.lastBody("PATCH", patch)), { label_ids: ["lb-b", "lb-a"] })
            tryCompare(findChild(row, "customerRowDrawing"), "shownChips", 2, 5000, "the row follows while the sheet is open")
            tryVerify(() => pickerRow(sheet, "lb-c").enabled)

            SessionHarness.serve("PATCH", "/api/customers/*/labels", 403,
                                 '{"message":"Bạn không có quyền quản lý khách hàng"}')
            mouseClick(pickerRow(sheet, "lb-c"))
            const alert = sheet.alert
            tryVerify(() => alert.opened)
            compare(findChild(alert, "alertMessage").text, "Bạn không có quyền quản lý khách hàng")
            compare(JSON.parse(SessionHarness.lastBody("PATCH", patch)), { label_ids: ["lb-b", "lb-a", "lb-c"] })
            compare(findChild(pickerRow(sheet, "lb-c"), "mark").name, "circle", "the mark goes back")
            compare(findChild(row, "customerRowDrawing").shownChips, 2, "the chips go back")
            mouseClick(findChild(alert, "alertClose"))
            tryVerify(() => !alert.opened)
            verify(!s.screenState.picker.hasError)
            mouseClick(findChild(sheet, "doneButton"))
            tryVerify(() => !sheet.opened)
            tryCompare(s.screenState, "picker", null)
        }

        function test_newCustomer_data() {
            return [{ tag: "wide", width: 1000 }, { tag: "narrow", width: 500 }]
        }
        function test_newCustomer(data) {
            root.width = data.width
            SessionHarness.serveCustomers(3)
            const s = screen()
            const l = loaded(s, 3)
            click(s, "addCustomerButton")
            const sheet = findChild(s, "newCustomerSheet")
            tryVerify(() => sheet.opened)
            const save = findChild(sheet, "saveButton")
            const name = findChild(sheet, "nameField")
            const email = findChild(sheet, "emailField")
            const inputs = [
                { name: "", email: "", ok: false },
                { name: "   ", email: "", ok: false },
                { name: "x".repeat(101), email: "", ok: false },
                { name: "x".repeat(100), email: "", ok: true },
                { name: "Chị Lan", email: "lan.gmail.com", ok: false },
                { name: "Chị Lan", email: "lan@gmail", ok: false },
                { name: " Chị  Lan ", email: "", ok: true },
            ]
            for (const input of inputs) {
                name.text = input.name
                email.text = input.email
                compare(save.enabled, input.ok, JSON.stringify(input))
            }
            findChild(sheet, "phoneField").text = "   "

            SessionHarness.serve("POST", list, 422, '{"message":"Tên khách đã có <i>rồi</i>"}')
            mouseClick(save)
            const error = findChild(sheet, "errorRow")
            tryVerify(() => error.visible)
            compare(error.text, "Tên khách đã có <i>rồi</i>")
            compare(error.textFormat, Text.PlainText)
            compare(name.text, " Chị  Lan ")
            verify(save.enabled)
            compare(JSON.parse(SessionHarness.lastBody("POST", list)), { name: "Chị Lan" }, "empty values left out")

            SessionHarness.serve("POST", list, 200, '{"id":"c-new","name":"Chị Lan","label_ids":[]}')
            mouseClick(save)
            tryVerify(() => !sheet.opened)
            tryCompare(l, "count", 4)
            compare(rowAt(l, 0).customerId, "c-new")
            if (data.tag === "wide") {
                compare(s.screenState.selectedId, "c-new")
                verify(rowAt(l, 0).highlighted)
                compare(findChild(s, "customerDetail").customerId, "c-new")
            } else {
                const stack = findChild(s, "customersStack")
                tryCompare(stack, "depth", 2)
                compare(stack.currentItem.customerId, "c-new")
            }
        }

        function test_layoutsFollowTheSizeClass() {
            SessionHarness.serveCustomers(3)
            const s = screen()
            let l = loaded(s, 3)
            compare(findChild(s, "listPane").width, 360)
            mouseClick(rowAt(l, 1))
            compare(s.screenState.selectedId, "c-002")
            verify(rowAt(l, 1).highlighted)

            root.width = 500
            tryVerify(() => findChild(s, "customersStack") !== null)
            l = loaded(s, 3)
            compare(SessionHarness.queries("GET", list).length, 1, "the same model: nothing loads again")
            mouseClick(rowAt(l, 2))
            const stack = findChild(s, "customersStack")
            tryCompare(stack, "depth", 2)
            compare(stack.currentItem.customerId, "c-003")
            // The call page goes on top of the pushed page, and back from it shows that page again.
            s.screenState.openCalls()
            tryCompare(stack, "depth", 3)
            compare(stack.currentItem.objectName, "callsPage")
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "depth", 2)
            verify(!s.screenState.showCalls)
            compare(stack.currentItem.customerId, "c-003")
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "depth", 1)
            compare(s.screenState.path, [])
        }

        function save(item, name) {
            let saved = false
            item.Window.window.contentItem.grabToImage(result => {
                saved = result.saveToFile(TestSupport.screenshotPath(name))
            })
            tryVerify(() => saved, 5000, name)
        }

        function test_screenshots() {
            const first = [{ id: "x1", name: "Nguyễn Thị Lan", phone: "0901 234 567", email: "lan@tiembanh.vn",
                             label_ids: ["lb-a", "lb-b", "lb-c", "lb-d", "lb-e"],
                             contacts: [{ id: "k1", channel_type: "facebook" }, { id: "k2", channel_type: "zalo_oa" },
                                        { id: "k3", channel_type: "telegram" }] }]
            SessionHarness.serveCustomers(40, JSON.stringify(first))
            const s = screen()
            let l = loaded(s, 25)
            tryVerify(() => findChild(s, "chipsRow").visible)
            s.screenState.select("x1")
            save(s, "customers-wide")
            click(rowAt(l, 0), "tagButton")
            tryVerify(() => findChild(s, "labelPicker").opened)
            save(s, "customers-label-picker")
            mouseClick(findChild(findChild(s, "labelPicker"), "doneButton"))
            tryVerify(() => !findChild(s, "labelPicker").opened)

            root.width = 480
            tryVerify(() => findChild(s, "customersStack") !== null)
            loaded(s, 25)
            save(s, "customers-narrow")
            click(s, "addCustomerButton")
            tryVerify(() => findChild(s, "newCustomerSheet").opened)
            save(s, "customers-new-customer")
        }
    }
}
