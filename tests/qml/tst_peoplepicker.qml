import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The people picker over the chat list and the directory of the fake service: loading, searching, choosing,
// confirming, failing and cancelling.
Item {
    id: root
    width: 700
    height: 800

    InternalChatHarness { id: harness }

    Component {
        id: pickerComponent
        PeoplePickerSheet {
            property var finished: []
            onDone: (chatId) => finished = finished.concat([chatId])
        }
    }

    TestCase {
        name: "PeoplePicker"
        when: windowShown

        function present(mode) {
            const sheet = createTemporaryObject(pickerComponent, root, { mode: mode, chatList: harness.chatList() })
            sheet.open()
            tryVerify(() => sheet.opened && !sheet.picker.loading)
            waitForRendering(sheet.contentItem)
            return sheet
        }

        function row(sheet, id) {
            let found = null
            tryVerify(() => (found = findChild(sheet.contentItem, "person_" + id)) !== null)
            return found
        }

        function marked(sheet, id) {
            return findChild(row(sheet, id), "checkmark").visible
        }

        function test_groupNeedsANameAndSendsItTrimmed() {
            const sheet = present("group")
            compare(findChild(sheet.header, "pickerTitle").text, "Tạo nhóm")
            const confirm = findChild(sheet.header, "confirmButton")
            compare(confirm.text, "Tạo")
            verify(!confirm.enabled)
            compare(sheet.picker.visible.length, 7, "the directory without the member herself")
            mouseClick(row(sheet, "u-binh"))
            mouseClick(row(sheet, "u-an"))
            verify(marked(sheet, "u-an"))
            mouseClick(row(sheet, "u-em"))
            mouseClick(row(sheet, "u-em"))
            verify(!marked(sheet, "u-em"), "a second tap takes the mark away")
            const name = findChild(sheet.contentItem, "nameField")
            verify(name.visible)
            name.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(sheet.picker.name, " ")
            verify(!confirm.enabled, "only blanks")
            sheet.picker.name = " Bếp "
            verify(confirm.enabled)
            const creates = harness.requestCount("POST", "/api/internal-chats")
            mouseClick(confirm)
            tryVerify(() => sheet.finished.length === 1, 5000, "done once")
            verify(!sheet.visible)
            compare(harness.requestCount("POST", "/api/internal-chats"), creates + 1)
            const body = JSON.parse(harness.lastBody("POST", "/api/internal-chats"))
            compare(body.name, "Bếp")
            compare(body.member_ids, ["u-binh", "u-an"], "in the order chosen")
            verify(sheet.finished[0] !== "")
        }

        function test_directMovesTheMark() {
            const sheet = present("direct")
            compare(findChild(sheet.header, "pickerTitle").text, "Chat 1-1")
            compare(findChild(sheet.contentItem, "peopleHeader").text, "Chọn một đồng nghiệp")
            verify(!findChild(sheet.contentItem, "nameField").visible)
            mouseClick(row(sheet, "u-an"))
            mouseClick(row(sheet, "u-chi"))
            verify(!marked(sheet, "u-an"))
            verify(marked(sheet, "u-chi"))
            mouseClick(row(sheet, "u-chi"))
            verify(marked(sheet, "u-chi"), "the chosen one stays chosen")
            const confirm = findChild(sheet.header, "confirmButton")
            compare(confirm.text, "Bắt đầu")
            verify(confirm.enabled)
            mouseClick(confirm)
            tryVerify(() => sheet.finished.length === 1, 5000, "done once")
            compare(JSON.parse(harness.lastBody("POST", "/api/internal-chats")).user_id, "u-chi")
        }

        function test_searchKeepsTheChoice() {
            const sheet = present("group")
            mouseClick(row(sheet, "u-hoa"))
            sheet.picker.query = " \tTRẦN "
            compare(sheet.picker.visible.map(p => p.id), ["u-binh"])
            sheet.picker.query = "binh@"
            compare(sheet.picker.visible.map(p => p.id), ["u-binh"], "the e-mail")
            sheet.picker.query = "tran"
            compare(sheet.picker.visible.map(p => p.id), ["u-binh"], "typed without accents")
            sheet.picker.query = "do giang"
            compare(sheet.picker.visible.map(p => p.id), ["u-giang"], "a plain d finds đ")
            sheet.picker.query = "kho"
            compare(sheet.picker.visible.length, 0)
            tryVerify(() => findChild(sheet.contentItem, "emptyDirectory").visible)
            compare(sheet.picker.selected, ["u-hoa"], "a hidden choice stays")
        }

        function test_failedActionKeepsTheSheet() {
            harness.fail("POST", "/api/internal-chats", 500, "Không tạo được nhóm")
            const sheet = present("group")
            mouseClick(row(sheet, "u-an"))
            sheet.picker.name = "Kho"
            const confirm = findChild(sheet.header, "confirmButton")
            mouseClick(confirm)
            const error = findChild(sheet.contentItem, "pickerError")
            tryVerify(() => error.visible)
            compare(error.text, "Không tạo được nhóm")
            compare(error.color, "#ff3b30")
            verify(sheet.visible)
            tryVerify(() => confirm.enabled, 5000, "confirmable again")
            compare(sheet.finished.length, 0)
            harness.fail("POST", "/api/internal-chats", 0, "")
            mouseClick(confirm)
            tryVerify(() => sheet.finished.length === 1, 5000, "done once")
            verify(!sheet.visible)
        }

        function test_cancelCallsNothing() {
            const sheet = present("group")
            mouseClick(row(sheet, "u-an"))
            sheet.picker.name = "Kho"
            const creates = harness.requestCount("POST", "/api/internal-chats")
            mouseClick(findChild(sheet.header, "cancelButton"))
            tryVerify(() => !sheet.visible)
            compare(harness.requestCount("POST", "/api/internal-chats"), creates)
            compare(sheet.finished.length, 0)
        }

        function test_loadingShowsOnlyTheIndicator() {
            harness.hold("GET", "/api/internal-chats/directory")
            const sheet = createTemporaryObject(pickerComponent, root, { mode: "add", chat: harness.open(harness.makeChat("group", "Tải", ["u-lan"], ["u-lan"])) })
            sheet.open()
            verify(harness.waitForRequests("GET", "/api/internal-chats/directory", 1))
            verify(sheet.picker.loading)
            verify(findChild(sheet.contentItem, "directoryLoading").visible)
            verify(!findChild(sheet.contentItem, "emptyDirectory").visible)
            harness.release()
            tryVerify(() => !sheet.picker.loading)
            compare(sheet.picker.visible.length, 7)
        }

        function test_failedLoadShowsTheTextAndTheError() {
            harness.fail("GET", "/api/internal-chats/directory", 403, "Không có quyền")
            const sheet = present("direct")
            harness.fail("GET", "/api/internal-chats/directory", 0, "")
            verify(findChild(sheet.contentItem, "emptyDirectory").visible)
            verify(findChild(sheet.contentItem, "pickerError").visible)
            compare(findChild(sheet.contentItem, "pickerError").text, "Không có quyền")
            verify(!findChild(sheet.header, "confirmButton").enabled)
        }
    }
}
