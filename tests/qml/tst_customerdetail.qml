import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// One customer's detail screen beside the list, over a real session on the fake service: the information
// section by permission, the conversations, the chips, the two quick edits and their alerts, the custom
// fields' editors and the add-field sheet, and the calls with their player.
Item {
    id: root
    width: 1100
    // Tall enough for the whole detail, so that every control is on screen without scrolling.
    height: 1700

    Component {
        id: screenComponent
        CustomersScreen { anchors.fill: parent; session: Session; regular: true }
    }
    Component {
        id: narrowComponent
        CustomersScreen { anchors.fill: parent; session: Session; regular: false }
    }

    TestCase {
        name: "CustomerDetail"
        when: windowShown

        readonly property string bare: '{"id":"c-bare","name":"","label_ids":[]}'
        readonly property string full: '{"id":"c-full","name":"Chị Lan","phone":"+84 90 123 4567","email":"lan@x.vn",'
                                       + '"notes":"<b>Thích</b> bánh","label_ids":["lb-b"],'
                                       + '"contacts":[{"id":"ct1","channel_type":"zalo_oa"},{"id":"ct2","name":"Lan FB","channel_type":"facebook"}],'
                                       + '"custom_fields":{"f-text":"cũ","f-num":3,"f-flag":true,"f-date":"2024-05-01T10:00:00Z"}}'
        readonly property string fields: '[{"id":"f-text","name":"Nguồn","type":"text","order":1},'
                                         + '{"id":"f-num","name":"Số lần","type":"number","order":2},'
                                         + '{"id":"f-choice","name":"Hạng","type":"combobox","options":["Bạc","Vàng"],"order":3},'
                                         + '{"id":"f-date","name":"Sinh nhật","type":"date","order":4},'
                                         + '{"id":"f-flag","name":"Sỉ","type":"boolean","order":5}]'

        // A member of "ws-team" who may see customers but not change them.
        readonly property string readerMembers: '[{"id":"m-1","user":{"id":"u-boss"},"permissions":[],"groups":[]},'
            + '{"id":"m-2","user":{"id":"u-lan"},"permissions":["contacts:view","inbox:view"],"groups":[]}]'

        // The screen in a workspace, with the given customer first in the list and chosen; `prepare` serves
        // what a test changes (after sign-in, which starts the fake afresh).
        function detailOf(workspace, customerJson, detailJson, prepare) {
            verify(SessionHarness.signIn("", workspace,
                                         [{ method: "GET", path: "/api/workspaces/ws-team/members", body: readerMembers }]))
            const id = JSON.parse(customerJson).id
            SessionHarness.serveCustomers(2, "[" + customerJson + "]")
            SessionHarness.serve("GET", "/api/customer-fields", 200, fields)
            SessionHarness.serve("PUT", "/api/customers/c-full", 200, "{}")
            SessionHarness.serve("PUT", "/api/customers/c-bare", 200, "{}")
            SessionHarness.serve("GET", "/api/customers/" + id, 200,
                                 detailJson !== undefined ? detailJson : customerJson.replace(/}$/, ',"conversations":[]}'))
            if (prepare)
                prepare()
            const s = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(s, "customerList") !== null && findChild(s, "customerList").count === 3)
            s.screenState.select(id)
            tryVerify(() => findChild(s, "customerDetailView") !== null)
            return findChild(s, "customerDetailView")
        }
        // A test that changes the window's size leaves the next one the whole detail on screen.
        function cleanup() {
            root.width = 1100
            root.height = 1700
        }
        // Clicks an item once the frame that lays it out is on screen (rows appear as replies arrive).
        function tap(item) {
            verify(item)
            waitForRendering(item)
            mouseClick(item)
        }
        function visibleChild(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }

        function test_informationByPermission_data() {
            return [
                { tag: "without contacts:manage", workspace: "ws-team", noInfo: true, addAddress: false, rename: false },
                { tag: "with it", workspace: "ws-own", noInfo: false, addAddress: true, rename: true },
            ]
        }
        function test_informationByPermission(data) {
            const d = detailOf(data.workspace, bare)
            compare(visibleChild(d, "noInfo"), data.noInfo)
            compare(visibleChild(d, "addAddressButton"), data.addAddress)
            compare(visibleChild(d, "renameButton"), data.rename)
            for (const row of ["phoneRow", "emailRow", "addressRow", "notesRow"])
                verify(!visibleChild(d, row), row)
            compare(findChild(d, "shownName").text, "Khách hàng")
            compare(visibleChild(d, "chipsRow"), data.rename, "no labels: only a manager's tag button")
            verify(!visibleChild(d, "contactsSection"))
            compare(visibleChild(d, "fieldsSection"), data.rename, "a reader sees only filled fields")
        }

        function test_theFullRecordAndItsConversations() {
            const detail = '{"id":"c-full","name":"Chị Lan","address":"12 Hàng Bạc","conversations":['
                         + '{"id":"cv1","status":"open","channel_type":"zalo_oa","last_message":"Chào shop","unread_count":2},'
                         + '{"id":"cv2","status":"open","channel_type":"facebook","channel_name":"Tiệm Bánh","last_message_type":"image","unread_count":0}]}'
            const d = detailOf("ws-own", full, detail)
            compare(findChild(findChild(d, "phoneRow"), "value").text, "+84 90 123 4567")
            verify(!visibleChild(d, "callButton"), "no call engine in this build")
            compare(findChild(findChild(d, "notesRow"), "value").textFormat, Text.PlainText)
            tryVerify(() => visibleChild(d, "addressRow"))
            compare(findChild(findChild(d, "addressRow"), "value").text, "12 Hàng Bạc")
            verify(visibleChild(d, "contactsSection"))

            const first = findChild(d, "conversation-cv1")
            tryVerify(() => first !== null || findChild(d, "conversation-cv1") !== null)
            const cv1 = findChild(d, "conversation-cv1")
            compare(findChild(cv1, "title").text, "Zalo OA")
            verify(findChild(cv1, "unreadBadge").visible)
            const cv2 = findChild(d, "conversation-cv2")
            compare(findChild(cv2, "title").text, "Tiệm Bánh")
            compare(findChild(cv2, "preview").text, "📷 Hình ảnh")
            verify(!findChild(cv2, "unreadBadge").visible)

            Session.pushRouter.pendingConversationId = ""
            tap(cv1)
            compare(Session.pushRouter.pendingConversationId, "cv1")
        }

        function test_chipsTagOnlyWithAHostAndThePermission_data() {
            return [
                { tag: "manager", workspace: "ws-own", taggable: true },
                { tag: "reader", workspace: "ws-team", taggable: false },
            ]
        }
        function test_chipsTagOnlyWithAHostAndThePermission(data) {
            const d = detailOf(data.workspace, full)
            const chips = findChild(d, "chipsRow")
            verify(chips.visible)
            compare(findChild(chips, "tagButton").visible, data.taggable)
        }

        function test_renameAndItsErrors() {
            const d = detailOf("ws-own", full)
            tap(findChild(d, "renameButton"))
            const alert = d.renameAlert
            tryVerify(() => alert.opened)
            compare(alert.field.text, "Chị Lan")
            alert.field.text = "  Chị   Hoa "
            tap(findChild(alert, "alertSave"))
            tryCompare(findChild(d, "shownName"), "text", "Chị Hoa")
            compare(JSON.parse(SessionHarness.lastBody("PUT", "/api/customers/c-full")), { name: "Chị Hoa" })
            tryVerify(() => !alert.visible, 5000, "closed once saved")

            // A refusal, here or from the service, shows in the alert, which keeps the text; no second alert.
            tap(findChild(d, "renameButton"))
            tryVerify(() => alert.opened)
            compare(alert.field.text, "Chị Hoa", "the saved name")
            alert.field.selectAll()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            const refusal = findChild(alert, "alertError")
            tryVerify(() => refusal.visible)
            compare(refusal.text, "Tên không được để trống và tối đa 100 ký tự")
            verify(alert.opened)
            compare(alert.field.text, " ")
            const error = findChild(d, "renameErrorAlert")
            verify(!error.opened)
            verify(!d.controller.edits.hasRenameError)

            SessionHarness.serve("PUT", "/api/customers/c-full", 403, '{"message":"Bạn không có quyền <i>sửa</i>"}')
            alert.field.text = "Chị Mai"
            tap(findChild(alert, "alertSave"))
            tryCompare(refusal, "text", "Bạn không có quyền <i>sửa</i>")
            verify(alert.opened)
            compare(alert.field.text, "Chị Mai")
            verify(!error.opened)
            compare(findChild(d, "shownName").text, "Chị Hoa")
            tap(findChild(alert, "alertCancel"))
            tryVerify(() => !alert.visible)

            // Left while the service still answers: its refusal comes in "Không đổi được tên".
            SessionHarness.serveHeld("PUT", "/api/customers/c-full", 403, '{"message":"Bạn không có quyền"}')
            tap(findChild(d, "renameButton"))
            tryVerify(() => alert.opened)
            alert.field.text = "Chị Mai"
            const puts = SessionHarness.requestCount("PUT", "/api/customers/c-full")
            tap(findChild(alert, "alertSave"))
            verify(SessionHarness.waitForRequests("PUT", "/api/customers/c-full", puts + 1))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !alert.visible)
            SessionHarness.releaseHeld()
            tryVerify(() => error.opened)
            compare(findChild(error, "alertMessage").text, "Bạn không có quyền")
        }

        function test_addressAddClearAndError() {
            const d = detailOf("ws-own", bare)
            tap(findChild(d, "addAddressButton"))
            const alert = d.addressAlert
            tryVerify(() => alert.opened)
            compare(alert.field.text, "")
            alert.field.text = "  5 Lý Thái Tổ "
            tap(findChild(alert, "alertSave"))
            tryVerify(() => visibleChild(d, "addressRow"))
            compare(findChild(findChild(d, "addressRow"), "value").text, "5 Lý Thái Tổ")
            verify(!visibleChild(d, "addAddressButton"))

            tap(findChild(findChild(d, "addressRow"), "value"))
            tryVerify(() => alert.opened)
            compare(alert.field.text, "5 Lý Thái Tổ")
            alert.field.text = " "
            tap(findChild(alert, "alertSave"))
            tryVerify(() => visibleChild(d, "addAddressButton"))
            compare(JSON.parse(SessionHarness.lastBody("PUT", "/api/customers/c-bare")), { address: "" })

            SessionHarness.serve("PUT", "/api/customers/c-bare", 500, '{"message":"Máy chủ bận"}')
            tap(findChild(d, "addAddressButton"))
            tryVerify(() => alert.opened)
            alert.field.text = "Mới"
            tap(findChild(alert, "alertSave"))
            const error = findChild(d, "addressErrorAlert")
            tryVerify(() => error.opened)
            compare(findChild(error, "alertTitle").text, "Không lưu được địa chỉ")
            compare(findChild(error, "alertMessage").text, "Máy chủ bận")
            tap(findChild(error, "alertClose"))
            tryVerify(() => !error.visible)
            verify(!d.controller.edits.hasAddressError)
        }

        // Enter ends a text field's editing and saves it, without a line break in the value (which left an
        // empty line under the field); Shift+Enter breaks the line.
        function test_enterEndsATextFieldsEditing() {
            const d = detailOf("ws-own", full)
            const path = "/api/customers/c-full"
            tryVerify(() => findChild(d, "field-f-text") !== null)
            const text = findChild(findChild(d, "field-f-text"), "textEditor")
            const oneLine = text.height
            text.forceActiveFocus()
            text.selectAll()
            for (const key of "sau 5h")
                keyClick(key)
            keyClick(Qt.Key_Return)
            verify(SessionHarness.waitForRequests("PUT", path, 1))
            compare(JSON.parse(SessionHarness.lastBody("PUT", path)).custom_fields["f-text"], "sau 5h")
            verify(!text.activeFocus)
            compare(text.text, "sau 5h")
            tryCompare(text, "height", oneLine)

            text.forceActiveFocus()
            text.cursorPosition = text.length
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick("x")
            verify(text.activeFocus)
            compare(text.text, "sau 5h\nx")
            verify(text.height > oneLine)
        }

        function test_fieldEditorsSaveAsTheirKindSays() {
            const d = detailOf("ws-own", full)
            const path = "/api/customers/c-full"
            tryVerify(() => findChild(d, "field-f-flag") !== null)
            const saves = () => SessionHarness.requestCount("PUT", path)
            const lastValues = () => JSON.parse(SessionHarness.lastBody("PUT", path)).custom_fields

            // Text: typing saves nothing, losing focus saves the whole map.
            const text = findChild(findChild(d, "field-f-text"), "textEditor")
            compare(text.text, "cũ")
            compare(text.textFormat, TextEdit.PlainText)
            text.forceActiveFocus()
            text.selectAll()
            keyClick(Qt.Key_M)
            compare(saves(), 0)
            const number = findChild(findChild(d, "field-f-num"), "numberEditor")
            compare(number.text, "3")
            number.forceActiveFocus()
            verify(SessionHarness.waitForRequests("PUT", path, 1))
            compare(lastValues()["f-text"], "m")
            compare(lastValues()["f-num"], 3)

            // Number: "1,5" is 1.5; letters leave the stored value.
            number.selectAll()
            keyClick(Qt.Key_1); keyClick(Qt.Key_Comma); keyClick(Qt.Key_5)
            keyClick(Qt.Key_X)
            text.forceActiveFocus()
            verify(SessionHarness.waitForRequests("PUT", path, 2))
            compare(lastValues()["f-num"], 1.5)

            // The status slot: spinner, check, cleared after 1.5 s on the injected clock.
            const slot = findChild(d, "field-f-num")
            tryVerify(() => findChild(slot, "savedMark").visible)
            SessionHarness.advanceClock(1500)
            tryVerify(() => !findChild(slot, "savedMark").visible)

            // Every loss of focus saves, changed or not.
            text.focus = false
            verify(SessionHarness.waitForRequests("PUT", path, 3))

            // A switch saves at once; off is stored as false.
            tap(findChild(d, "flagSwitch"))
            verify(SessionHarness.waitForRequests("PUT", path, 4))
            compare(lastValues()["f-flag"], false)

            // Choice: "— Chọn —" until chosen, then the option.
            const choice = findChild(d, "choiceButton")
            compare(choice.contentItem.text, "— Chọn —")
            tap(choice)
            const menu = choice.menu
            tryVerify(() => menu.opened)
            tap(findChild(menu.contentItem, "choice-Vàng"))
            verify(SessionHarness.waitForRequests("PUT", path, 5))
            compare(lastValues()["f-choice"], "Vàng")
            tryCompare(choice.contentItem, "text", "Vàng")

            // Date: the stored timestamp shows its day; clearing removes it, "Chọn ngày" stores today.
            const dateRow = findChild(d, "field-f-date")
            compare(findChild(dateRow, "datePicker").displayText, "01/05/2024")
            tap(findChild(dateRow, "clearDate"))
            verify(SessionHarness.waitForRequests("PUT", path, 6))
            verify(!("f-date" in lastValues()))
            tryVerify(() => findChild(dateRow, "pickDate").visible)
            tap(findChild(dateRow, "pickDate"))
            verify(SessionHarness.waitForRequests("PUT", path, 7))
            verify(/^\d{4}-\d{2}-\d{2}$/.test(lastValues()["f-date"]))
        }

        // A choice field at the window's bottom right: its menu opens whole inside the window, every option
        // can be clicked, and while it is open the wheel does not scroll the page under it.
        function test_theChoiceMenuStaysInsideTheWindow() {
            const d = detailOf("ws-own", full)
            tryVerify(() => findChild(d, "choiceButton") !== null)
            const choice = findChild(d, "choiceButton")
            waitForRendering(choice)
            let page = choice.parent
            while (!(page instanceof Flickable))
                page = page.parent
            // The window ends just under the button; the page still scrolls (the calls and contacts follow).
            const bottom = choice.mapToItem(null, 0, choice.height).y
            root.height = Math.ceil(bottom) + 12
            tryVerify(() => page.contentHeight > page.height)
            waitForRendering(choice)
            compare(page.contentY, 0)
            const buttonAt = choice.mapToItem(null, 0, 0)
            verify(buttonAt.x + choice.width > root.width - 220, "the button sits at the right edge: " + buttonAt.x)

            tap(choice)
            const menu = choice.menu
            tryVerify(() => menu.opened)
            const popup = menu.contentItem.parent
            const last = findChild(menu.contentItem, "choice-Vàng")
            verify(last)
            waitForItemPolished(menu.contentItem)
            verify(TestSupport.nextFrame(popup))
            const at = popup.mapToItem(null, 0, 0)
            for (const name of ["noChoice", "choice-Bạc", "choice-Vàng"]) {
                const entry = findChild(menu.contentItem, name)
                const e = entry.mapToItem(null, 0, 0)
                verify(e.x >= 0 && e.y >= 0 && e.x + entry.width <= root.width && e.y + entry.height <= root.height,
                       name + " inside the window: " + e.x + "," + e.y)
                verify(e.y >= at.y && e.y + entry.height <= at.y + popup.height + 0.5, name + " inside the menu")
            }
            verify(at.x >= 0 && at.y >= 0 && at.x + popup.width <= root.width && at.y + popup.height <= root.height,
                   "inside the " + root.width + "x" + root.height + " window: " + at.x + "," + at.y + " "
                   + popup.width + "x" + popup.height)
            verify(at.y + popup.height <= buttonAt.y + 1, "over the button, which it leaves to be seen")

            mouseWheel(d, 40, 40, 0, -120)
            mouseWheel(d, 40, 40, 0, -120)
            verify(menu.opened)
            compare(page.contentY, 0, "the page under the menu stays")

            tap(last)
            verify(SessionHarness.waitForRequests("PUT", "/api/customers/c-full", 1))
            compare(JSON.parse(SessionHarness.lastBody("PUT", "/api/customers/c-full")).custom_fields["f-choice"], "Vàng")
            tryCompare(menu, "visible", false)

            // Escape closes it with nothing chosen.
            tap(choice)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            compare(SessionHarness.requestCount("PUT", "/api/customers/c-full"), 1)
        }

        function test_theStatusSlotSpinsWhileSaving() {
            const d = detailOf("ws-own", full, undefined,
                               () => SessionHarness.serveHeld("PUT", "/api/customers/c-full", 200, "{}"))
            tryVerify(() => findChild(d, "flagSwitch") !== null)
            const slot = findChild(d, "field-f-flag")
            tap(findChild(d, "flagSwitch"))
            tryVerify(() => findChild(slot, "savingSpinner").visible)
            verify(!findChild(slot, "savedMark").visible)
            SessionHarness.releaseHeld()
            tryVerify(() => findChild(slot, "savedMark").visible)
            verify(!findChild(slot, "savingSpinner").visible)
        }

        function test_aFailedSaveShowsTheAlertThatClearsIt() {
            const d = detailOf("ws-own", full)
            SessionHarness.serve("PUT", "/api/customers/c-full", 500, '{"message":"Không ghi được"}')
            tryVerify(() => findChild(d, "flagSwitch") !== null)
            tap(findChild(d, "flagSwitch"))
            const alert = findChild(d, "fieldsErrorAlert")
            tryVerify(() => alert.opened)
            compare(findChild(alert, "alertTitle").text, "Không lưu được")
            compare(findChild(alert, "alertMessage").text, "Không ghi được")
            tap(findChild(alert, "alertClose"))
            tryVerify(() => !alert.visible)
            compare(d.controller.fields.errorMessage, "")
        }

        function test_readOnlyRowsOnlyForFilledFields() {
            const d = detailOf("ws-team", full)
            tryVerify(() => visibleChild(d, "fieldsSection"))
            verify(findChild(d, "field-f-text") === null, "no editors")
            verify(!visibleChild(d, "addFieldButton"))
            compare(findChild(findChild(d, "readOnly-f-flag"), "value").text, "Có")
            compare(findChild(findChild(d, "readOnly-f-num"), "value").text, "3")
            verify(findChild(d, "readOnly-f-choice") === null, "an empty field is left out")
        }

        function test_addFieldSheet() {
            const d = detailOf("ws-own", bare)
            tryVerify(() => visibleChild(d, "addFieldButton"))
            tap(findChild(d, "addFieldButton"))
            const sheet = d.addFieldSheet
            tryVerify(() => sheet.opened)
            const save = findChild(sheet, "saveButton")
            verify(!save.enabled)
            verify(!findChild(sheet, "optionsSection").visible)
            sheet.nameField.text = " \t "
            verify(!save.enabled, "blanks keep Lưu off")
            sheet.nameField.text = "  Hạng   khách "
            verify(save.enabled)
            sheet.typeBox.currentIndex = 2
            verify(findChild(sheet, "optionsSection").visible)
            sheet.optionsField.text = "Bạc, Vàng\nBạc"

            SessionHarness.serve("POST", "/api/customer-fields", 500, '{"message":"Trùng tên"}')
            tap(save)
            const alert = findChild(d, "fieldsErrorAlert")
            tryVerify(() => alert.opened)
            verify(sheet.opened, "a failure keeps the sheet")
            compare(JSON.parse(SessionHarness.lastBody("POST", "/api/customer-fields")),
                    { name: "Hạng khách", type: "combobox", options: ["Bạc", "Vàng"] })
            tap(findChild(alert, "alertClose"))
            tryVerify(() => save.enabled)

            // "Hủy" during a save: the field still comes.
            SessionHarness.serveHeld("POST", "/api/customer-fields", 200,
                                     '{"id":"f-new","name":"Hạng khách","type":"combobox","options":["Bạc","Vàng"]}')
            tap(save)
            verify(!save.enabled)
            tap(findChild(sheet, "cancelButton"))
            tryVerify(() => !sheet.visible)
            SessionHarness.releaseHeld()
            tryVerify(() => findChild(d, "field-f-new") !== null)
        }

        function test_callsSection() {
            const d = detailOf("ws-own", full, undefined, () => SessionHarness.serveHeld("GET", "/api/calls", 200,
                '{"data":[{"id":"k1","status":"completed","direction":"out","duration":75,"has_recording":true,'
                + '"customer_phone":"0901234567","created_at":"2024-05-01T10:00:00Z","handled_by":{"id":"u1","name":"Minh"}},'
                + '{"id":"k2","status":"waiting","customer_id":"c-full","created_at":"2024-05-01T11:00:00Z"},'
                + '{"id":"k3","status":"waiting","customer_id":"c-other","created_at":"2024-05-01T11:00:00Z"}]}'))
            verify(visibleChild(d, "callsSpinner"))
            SessionHarness.releaseHeld()
            tryVerify(() => findChild(d, "call-k1") !== null)
            verify(!visibleChild(d, "callsSpinner"))
            verify(findChild(d, "call-k3") === null, "another customer's call")
            const k1 = findChild(d, "call-k1")
            compare(findChild(k1, "title").text, "Gọi ra · Đã gọi")
            compare(findChild(k1, "duration").text, "· 1:15")
            compare(findChild(k1, "handler").text, "· Minh")
            verify(Qt.colorEqual(k1.toneColor, "#34c759"), "green")
            const k2 = findChild(d, "call-k2")
            compare(findChild(k2, "title").text, "Gọi đến · Đang chờ hỗ trợ")
            verify(!findChild(k2, "duration").visible)
            verify(!findChild(k2, "playButton").visible)

            SessionHarness.serve("GET", "/api/calls/k1/recording", 404, '{"message":"Không tìm thấy"}')
            tap(findChild(k1, "playButton"))
            tryCompare(findChild(d, "callsError"), "visible", true)
            compare(findChild(d, "callsError").text,
                    "Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút).")
            verify(findChild(d, "call-k1") !== null, "the rows stay below the line")

            SessionHarness.serve("GET", "/api/calls/k1/recording", 200,
                                 '{"url":"http://127.0.0.1:9/none.wav"}')
            tap(findChild(k1, "playButton"))
            tryVerify(() => d.playerSheet !== null && d.playerSheet.opened)
            const player = d.playerSheet
            compare(findChild(player, "recordingTitle").text, "Chị Lan")
            compare(findChild(player, "recordingDate").text, "01-05")
            compare(findChild(player, "durationText").text, "0:01")
            player.close()
            tryVerify(() => !d.controller.callLog.hasPlaying)
        }

        function test_callsStates_data() {
            return [
                { tag: "empty", status: 200, body: '{"data":[]}', noCalls: true, error: "" },
                { tag: "failed", status: 500, body: '{"message":"Máy chủ bận"}', noCalls: false, error: "Máy chủ bận" },
            ]
        }
        function test_callsStates(data) {
            const d = detailOf("ws-own", bare, undefined, () => SessionHarness.serve("GET", "/api/calls", data.status, data.body))
            tryVerify(() => !visibleChild(d, "callsSpinner"))
            compare(visibleChild(d, "noCalls"), data.noCalls)
            compare(visibleChild(d, "callsError"), data.error !== "")
            if (data.error !== "")
                compare(findChild(d, "callsError").text, data.error)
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
            const detail = '{"id":"c-full","name":"Chị Lan","address":"12 Hàng Bạc, Hà Nội",'
                         + '"custom_fields":{"f-text":"Facebook","f-num":3,"f-choice":"Vàng","f-flag":true,"f-date":"1990-04-12"},"conversations":['
                         + '{"id":"cv1","status":"open","channel_type":"zalo_oa","last_message":"Chào shop","unread_count":2},'
                         + '{"id":"cv2","status":"open","channel_type":"facebook","channel_name":"Tiệm Bánh","last_message_type":"image"}]}'
            const d = detailOf("ws-own", full, detail, () => SessionHarness.serve("GET", "/api/calls", 200,
                '{"data":[{"id":"k1","status":"completed","direction":"out","duration":75,"has_recording":true,'
                + '"customer_id":"c-full","created_at":"2024-05-01T10:00:00Z","handled_by":{"id":"u1","name":"Minh"}},'
                + '{"id":"k2","status":"waiting","customer_id":"c-full","created_at":"2024-05-01T11:00:00Z"}]}'))
            tryVerify(() => findChild(d, "call-k2") !== null && findChild(d, "conversation-cv2") !== null)
            root.height = 900
            save(d, "customer-detail-wide")
            tap(findChild(d, "addFieldButton"))
            tryVerify(() => d.addFieldSheet.opened)
            d.addFieldSheet.nameField.text = "Hạng khách"
            d.addFieldSheet.typeBox.currentIndex = 2
            d.addFieldSheet.optionsField.text = "Bạc\nVàng"
            save(d, "customer-detail-add-field")
            tap(findChild(d.addFieldSheet, "cancelButton"))
            tryVerify(() => !d.addFieldSheet.visible)

            root.width = 480
            const narrow = createTemporaryObject(narrowComponent, root)
            tryVerify(() => findChild(narrow, "customerList") !== null && findChild(narrow, "customerList").count === 3)
            narrow.screenState.push("c-full")
            tryVerify(() => findChild(narrow, "customerPage") !== null
                            && findChild(findChild(narrow, "customerPage"), "customerDetailView") !== null)
            const pushed = findChild(findChild(narrow, "customerPage"), "customerDetailView")
            tryVerify(() => findChild(pushed, "call-k1") !== null)
            compare(findChild(findChild(narrow, "customerPage"), "pageTitle").text, "Chị Lan")
            save(pushed, "customer-detail-narrow")
            root.width = 1100
            root.height = 1700
        }

        function test_aFailedDetailLoadShowsInConversations() {
            const d = detailOf("ws-own", bare, undefined, () =>
                SessionHarness.serve("GET", "/api/customers/c-bare", 500, '{"message":"Máy chủ bận"}'))
            tryVerify(() => visibleChild(d, "detailError"))
            compare(findChild(d, "detailError").text, "Máy chủ bận")
            verify(!visibleChild(d, "detailSpinner"))
        }
    }
}
