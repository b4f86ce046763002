import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 480
    height: 900

    Component {
        id: sheetComponent
        InternalRemindersSheet {}
    }

    TestCase {
        name: "RemindersSheet"
        when: windowShown

        property string chatId

        // The group "Cả tiệm" with its three reminders (none when `empty`), the sheet opened over it for the
        // signed-in user, an admin of the chat or not.
        function open(admin, empty, before) {
            verify(SessionHarness.signIn())
            chatId = SessionHarness.serveReminders(admin, empty === true)
            if (before)
                before()
            const sheet = createTemporaryObject(sheetComponent, root,
                                                { chatId: chatId, myId: "u-lan", isGroupAdmin: admin })
            verify(sheet)
            sheet.open()
            tryVerify(() => sheet.opened && sheet.model !== null)
            if (empty !== true && !before) {
                tryVerify(() => sheet.list.count === 3)
                // The list tells of its new count when it lays the rows out: the empty text follows then.
                waitForItemPolished(sheet.list)
            }
            return sheet
        }

        function path(id) {
            return "/api/internal-chats/" + chatId + "/reminders" + (id ? "/" + id : "")
        }

        function rowTitled(sheet, title) {
            let found = null
            tryVerify(() => {
                found = null
                const items = sheet.list.contentItem.children
                for (let i = 0; i < items.length; ++i) {
                    const item = items[i]
                    if (item.title === title && item.reminderId !== undefined)
                        found = item
                }
                return found !== null
            }, 5000, title)
            return found
        }

        function text(row, name) {
            const label = findChild(row, name)
            verify(label, name)
            return label.visible ? label.text : null
        }

        // Repeated rows of a sheet are found from its content item, not from the popup itself.
        function find(popup, name) {
            return findChild(popup.contentItem, name) || findChild(popup.header, name) || findChild(popup.footer, name)
        }

        function swipeOpen(row) {
            tryVerify(() => row.swipe.position === 0, 5000, "closed")
            mouseDrag(row, row.width / 2, row.height / 2, -row.width * 0.45, 0)
            tryVerify(() => row.swipe.position === -1, 5000, "swipe at " + row.swipe.position)
        }

        function shot(popup, name) {
            for (let frame = 0; frame < 30; ++frame)
                verify(TestSupport.nextFrame(popup.contentItem))
            let saved = false
            popup.contentItem.parent.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved)
        }

        function test_aMemberSeesEveryReminderAndManagesHerOwn() {
            const sheet = open(false)
            compare(find(sheet, "sheetTitle").text, "Nhắc nhở")
            verify(!find(sheet, "emptyText").visible)

            const mine = rowTitled(sheet, "Kiểm kho cuối tuần")
            compare(text(mine, "reminderTitle"), "⏰ Kiểm kho cuối tuần")
            compare(text(mine, "reminderDescription"), "Đếm bột, bơ, đường và hộp bánh")
            compare(text(mine, "reminderStatus"), "Kế tiếp: 18/11/2023 09:30 · Hằng tuần")
            compare(text(mine, "reminderCreator"), "Tạo bởi bạn")
            compare(findChild(mine, "reminderTexts").opacity, 1)
            verify(findChild(mine, "enabledSwitch").visible)
            verify(findChild(mine, "enabledSwitch").checked)
            verify(mine.swipe.enabled)

            const finished = rowTitled(sheet, "Họp giao ca")
            compare(text(finished, "reminderDescription"), null)
            compare(text(finished, "reminderStatus"), "Đã hoàn tất")
            compare(text(finished, "reminderCreator"), "Tạo bởi Lê Thu")
            compare(findChild(finished, "reminderTexts").opacity, 0.6)

            const theirs = rowTitled(sheet, "Đặt bột mì")
            compare(text(theirs, "reminderStatus"), "Kế tiếp: 16/11/2023 08:00 · Hằng ngày · đến 31/12/2023")
            compare(findChild(theirs, "reminderTexts").opacity, 1)
            // A colleague's reminder: no switch, no swipe, and a tap opens nothing.
            for (const row of [finished, theirs]) {
                verify(!findChild(row, "enabledSwitch").visible)
                verify(!row.swipe.enabled)
                row.clicked()
                verify(!sheet.editor.visible)
            }

            // "plus" is there for every member, and opens an empty editor.
            verify(find(sheet, "addButton").visible)
            mouseClick(find(sheet, "addButton"))
            tryVerify(() => sheet.editor.opened)
            compare(sheet.editor.sheetTitle, "Thêm nhắc nhở")
            sheet.editor.close()
            tryVerify(() => !sheet.editor.visible)

            // Her own reminder opens in the editor.
            mine.clicked()
            tryVerify(() => sheet.editor.opened)
            compare(sheet.editor.sheetTitle, "Sửa nhắc nhở")
            compare(sheet.editor.form.title, "Kiểm kho cuối tuần")
        }

        function test_anAdminSwitchesAndDeletesAnyReminder() {
            const sheet = open(true, false, () => {
                SessionHarness.addReminder(chatId, { createdBy: "u-gone", title: "Trả tiền điện", unit: "month",
                                                     enabled: false })
            })
            tryVerify(() => sheet.list.count === 4)
            const gone = rowTitled(sheet, "Trả tiền điện")
            compare(text(gone, "reminderCreator"), "Tạo bởi Người dùng đã xóa")
            compare(text(gone, "reminderStatus"), "Đang tắt · Hằng tháng")
            compare(findChild(gone, "reminderTexts").opacity, 0.6)
            verify(findChild(gone, "enabledSwitch").visible, "an admin may switch anyone's")
            verify(!findChild(gone, "enabledSwitch").checked)

            // Switching a colleague's daily reminder off sends only the flag; the reload shows it off.
            const flour = rowTitled(sheet, "Đặt bột mì")
            const loads = SessionHarness.requestCount("GET", path())
            mouseClick(findChild(flour, "enabledSwitch"))
            verify(SessionHarness.waitForRequests("GET", path(), loads + 1))
            tryCompare(findChild(flour, "enabledSwitch"), "checked", false)
            const patches = SessionHarness.requestCount("PATCH", "/api/internal-chats/*/reminders/*")
            compare(patches, 1)
            compare(JSON.parse(SessionHarness.lastBody("PATCH", "/api/internal-chats/*/reminders/*")),
                    { enabled: false })
            compare(text(flour, "reminderStatus"), "Đang tắt · Hằng ngày · đến 31/12/2023")
            compare(findChild(flour, "reminderTexts").opacity, 0.6)

            // A swipe offers "Xóa"; the confirmation's "Hủy" keeps the reminder.
            const mine = rowTitled(sheet, "Kiểm kho cuối tuần")
            swipeOpen(mine)
            mouseClick(mine.swipe.rightItem)
            tryVerify(() => sheet.deleteDialog.opened)
            compare(sheet.deleteDialog.title, "Xóa nhắc nhở này?")
            mouseClick(find(sheet.deleteDialog, "deleteCancel"))
            tryVerify(() => !sheet.deleteDialog.visible)
            compare(sheet.deleteDialog.reminderId, "")
            compare(SessionHarness.requestCount("DELETE", "/api/internal-chats/*/reminders/*"), 0)
            compare(sheet.list.count, 4)

            // Confirmed: the row goes at once, without a new list.
            const lists = SessionHarness.requestCount("GET", path())
            swipeOpen(mine)
            mouseClick(mine.swipe.rightItem)
            tryVerify(() => sheet.deleteDialog.opened)
            mouseClick(find(sheet.deleteDialog, "deleteConfirm"))
            tryCompare(sheet.list, "count", 3)
            compare(SessionHarness.requestCount("DELETE", "/api/internal-chats/*/reminders/*"), 1)
            compare(SessionHarness.requestCount("GET", path()), lists)
            verify(!sheet.errorAlert.visible)
        }

        function test_aRefusedSwitchShowsTheAlertUntilTheReloadClearsIt() {
            const sheet = open(true)
            SessionHarness.serve("PATCH", "/api/internal-chats/*/reminders/*", 500, '{"message":"Máy chủ đang bận"}')
            SessionHarness.holdReminderLists()
            const mine = rowTitled(sheet, "Kiểm kho cuối tuần")
            mouseClick(findChild(mine, "enabledSwitch"))
            tryVerify(() => sheet.errorAlert.opened)
            compare(sheet.errorAlert.header.text, "Có lỗi")
            compare(find(sheet.errorAlert, "alertMessage").text, "Máy chủ đang bận")
            verify(findChild(mine, "enabledSwitch").checked, "the switch shows what is stored")
            verify(!find(sheet, "loadingSpinner").visible, "a reload of a list with rows shows no spinner")
            SessionHarness.releaseHeld()
            tryVerify(() => !sheet.errorAlert.visible)
            verify(!sheet.model.hasError)
            verify(findChild(mine, "enabledSwitch").checked)
        }

        function test_aRefusedDeleteKeepsTheRowAndSaysWhy() {
            const sheet = open(true)
            SessionHarness.serve("DELETE", "/api/internal-chats/*/reminders/*", 403,
                                 '{"message":"Bạn chỉ có thể xoá nhắc nhở của mình"}')
            const theirs = rowTitled(sheet, "Đặt bột mì")
            swipeOpen(theirs)
            mouseClick(theirs.swipe.rightItem)
            tryVerify(() => sheet.deleteDialog.opened)
            mouseClick(find(sheet.deleteDialog, "deleteConfirm"))
            tryVerify(() => sheet.errorAlert.opened)
            verify(!sheet.deleteDialog.visible)
            compare(find(sheet.errorAlert, "alertMessage").text, "Bạn chỉ có thể xoá nhắc nhở của mình")
            compare(sheet.list.count, 3)
            mouseClick(find(sheet.errorAlert, "alertClose"))
            tryVerify(() => !sheet.errorAlert.visible)
            verify(!sheet.model.hasError, "closing the alert clears the text")
        }

        function test_theEmptyTextOnlyAfterTheFirstLoad() {
            failOnWarning(/Binding loop/) // the text's wrapping and the header's height settle at once
            const sheet = open(true, true, () => SessionHarness.holdReminderLists())
            const spinner = find(sheet, "loadingSpinner")
            tryVerify(() => spinner.visible)
            verify(!find(sheet, "emptyText").visible)
            SessionHarness.releaseHeld()
            tryVerify(() => !spinner.visible)
            const empty = find(sheet, "emptyText")
            verify(empty.visible)
            verify(empty.height > 40 && empty.parent.height === empty.height, "the header holds the whole text")
            compare(empty.text,
                    "Chưa có nhắc nhở nào. Đến giờ, mọi thành viên sẽ nhận thông báo trong cuộc trò chuyện.")
        }

        function test_pullingARefreshShowsOnlyTheRefreshIndicator() {
            const sheet = open(true)
            SessionHarness.holdReminderLists()
            const lists = SessionHarness.requestCount("GET", path())
            mouseDrag(sheet.list, sheet.list.width / 2, 40, 0, 300)
            verify(SessionHarness.waitForRequests("GET", path(), lists + 1))
            verify(find(sheet, "refreshIndicator").visible)
            verify(!find(sheet, "loadingSpinner").visible)
            SessionHarness.releaseHeld()
            tryVerify(() => !find(sheet, "refreshIndicator").visible)
            compare(sheet.list.count, 3)
        }

        function test_everyOpeningStartsAfresh() {
            const sheet = open(true)
            shot(sheet, "reminders-sheet")
            const mine = rowTitled(sheet, "Kiểm kho cuối tuần")
            mine.clicked()
            tryVerify(() => sheet.editor.opened)
            const first = sheet.editor.form
            first.title = "Đã sửa mà không lưu"
            mouseClick(find(sheet.editor, "cancelButton"))
            tryVerify(() => !sheet.editor.visible)
            mine.clicked()
            tryVerify(() => sheet.editor.opened)
            verify(sheet.editor.form !== first)
            compare(find(sheet.editor, "titleField").text, "Kiểm kho cuối tuần")
            mouseClick(find(sheet.editor, "cancelButton"))
            tryVerify(() => !sheet.editor.visible)

            // "Xong" closes the sheet; the next opening has a new model and loads again.
            const model = sheet.model
            const lists = SessionHarness.requestCount("GET", path())
            mouseClick(find(sheet, "doneButton"))
            tryVerify(() => !sheet.visible)
            sheet.open()
            tryVerify(() => sheet.model !== model && sheet.model !== null)
            verify(SessionHarness.waitForRequests("GET", path(), lists + 1))
            tryCompare(sheet.list, "count", 3)
        }
    }
}
