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
        name: "ReminderEditor"
        when: windowShown

        property string chatId
        // The sheets a test opened. Each is closed, with its editor, before it is destroyed: an open popup
        // destroyed with its pictures (the stepper's and the picker's arrows) leaves their textures behind
        // in Qt 6.4.
        property var sheets: []

        function cleanup() {
            for (const s of sheets)
                s.close()
            tryVerify(() => sheets.every(s => !s.visible && !s.editor.visible))
            sheets = []
        }

        // The reminders sheet of "Cả tiệm" for its admin, with `extra` reminders added to the three.
        function sheetWith(extra) {
            verify(SessionHarness.signIn())
            chatId = SessionHarness.serveReminders(true)
            for (const fields of (extra || []))
                SessionHarness.addReminder(chatId, fields)
            const sheet = createTemporaryObject(sheetComponent, root,
                                                { chatId: chatId, myId: "u-lan", isGroupAdmin: true })
            verify(sheet)
            sheets.push(sheet)
            sheet.open()
            tryVerify(() => sheet.opened && sheet.model !== null)
            tryCompare(sheet.list, "count", 3 + (extra || []).length)
            return sheet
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

        function edit(sheet, title) {
            if (title === "")
                mouseClick(findChild(sheet.contentItem, "addButton"))
            else
                rowTitled(sheet, title).clicked()
            tryVerify(() => sheet.editor.opened)
            return sheet.editor
        }

        function find(editor, name) {
            const found = findChild(editor.contentItem, name) || findChild(editor.header, name)
            verify(found, name)
            return found
        }

        function type(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }

        function choosePreset(editor, label) {
            const picker = find(editor, "presetPicker")
            const index = picker.find(label)
            verify(index >= 0, label)
            picker.currentIndex = index
            picker.activated(index)
        }

        // Below the editor's fold the rows are clicked through their signal, as a tap would.
        function tap(editor, name) {
            const button = find(editor, name)
            verify(button.visible, name + " is visible")
            button.clicked()
        }

        function body(method, id) {
            const path = "/api/internal-chats/" + chatId + "/reminders" + (id ? "/" + id : "")
            return JSON.parse(SessionHarness.lastBody(method, path))
        }

        function shot(popup, name) {
            for (let frame = 0; frame < 30; ++frame)
                verify(TestSupport.nextFrame(popup.contentItem))
            let saved = false
            popup.contentItem.parent.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved)
        }

        function test_aNewReminderStartsOnTheNextFullHourAndIsAdded() {
            const sheet = sheetWith()
            const editor = edit(sheet, "")
            compare(find(editor, "sheetTitle").text, "Thêm nhắc nhở")
            // The session's clock reads 05:13 on 15/11/2023: one hour on, then the next full hour.
            compare(find(editor, "remindAtPicker").displayText, "07:00 15/11/2023")
            compare(find(editor, "presetPicker").displayText, "Một lần")
            verify(!find(editor, "hasEndSwitch").visible)
            verify(!find(editor, "intervalStepper").visible)
            verify(find(editor, "enabledSwitch").checked)

            type(find(editor, "titleField"), " Goi khach ")
            mouseClick(find(editor, "confirmButton"))
            tryVerify(() => !editor.visible)
            tryCompare(sheet.list, "count", 4)
            compare(body("POST"), { title: "Goi khach", description: "", remind_at: "2023-11-15T00:00:00Z",
                                    tz_offset: 420, repeat: { unit: "none", interval: 1, weekdays: [] },
                                    ends_at: null, enabled: true })
            rowTitled(sheet, "Goi khach")
        }

        function test_aRefusedSaveKeepsTheFormAndShowsWhyInRed() {
            const sheet = sheetWith()
            const editor = edit(sheet, "")
            const posts = SessionHarness.requestCount("POST", "/api/internal-chats/*/reminders")
            verify(!find(editor, "saveError").visible)
            mouseClick(find(editor, "confirmButton"))
            tryVerify(() => find(editor, "saveError").visible)
            compare(find(editor, "saveError").text, "Nhập tiêu đề nhắc nhở")
            compare(find(editor, "saveError").color, Qt.color("#ff3b30"))
            verify(editor.opened)
            verify(!sheet.model.hasError, "the text moved into the form")
            verify(!sheet.errorAlert.visible)
            compare(SessionHarness.requestCount("POST", "/api/internal-chats/*/reminders"), posts)

            // The service's refusal shows the same way; the text stays while the input changes.
            SessionHarness.serve("POST", "/api/internal-chats/*/reminders", 422, '{"message":"Nhắc nhở không hợp lệ"}')
            type(find(editor, "titleField"), "Dat banh")
            mouseClick(find(editor, "confirmButton"))
            tryCompare(find(editor, "saveError"), "text", "Nhắc nhở không hợp lệ")
            verify(editor.opened)
            compare(find(editor, "titleField").text, "Dat banh")
            tryVerify(() => find(editor, "confirmButton").enabled)
            verify(!sheet.errorAlert.visible)
        }

        function test_storedRulesOpenOnTheirPreset_data() {
            return [
                { tag: "daily", unit: "day", interval: 1, weekdays: [], preset: "Hằng ngày" },
                { tag: "weekly on one day", unit: "week", interval: 1, weekdays: [3], preset: "Hằng tuần" },
                { tag: "two weekdays", unit: "week", interval: 1, weekdays: [1, 3], preset: "Tùy chỉnh",
                  stepper: "Mỗi 1 tuần", unitWord: "week", chosen: ["T2", "T4"] },
                { tag: "every three days", unit: "day", interval: 3, weekdays: [], preset: "Tùy chỉnh",
                  stepper: "Mỗi 3 ngày", unitWord: "day", chosen: [] },
                { tag: "once", unit: "none", interval: 1, weekdays: [], preset: "Một lần" },
                { tag: "a unit of no preset", unit: "quarter", interval: 1, weekdays: [], preset: "" },
            ]
        }

        function test_storedRulesOpenOnTheirPreset(data) {
            const sheet = sheetWith([{ title: "Quy tắc", unit: data.unit, interval: data.interval,
                                       weekdays: data.weekdays, firstAt: new Date(2023, 10, 22, 9, 30) }])
            const editor = edit(sheet, "Quy tắc")
            compare(find(editor, "sheetTitle").text, "Sửa nhắc nhở")
            compare(find(editor, "presetPicker").displayText, data.preset)
            compare(find(editor, "remindAtPicker").displayText, "09:30 22/11/2023")
            compare(find(editor, "intervalStepper").visible, data.stepper !== undefined)
            if (data.stepper) {
                compare(find(editor, "intervalStepper").contentItem.text, data.stepper)
                verify(find(editor, "unit-" + data.unitWord).highlighted)
                compare(find(editor, "weekdayButtons").visible, data.unitWord === "week")
                for (const label of ["T2", "T3", "T4", "T5", "T6", "T7", "CN"])
                    compare(find(editor, "weekday-" + label).chosen, data.chosen.indexOf(label) >= 0, label)
            }
        }

        function test_aCustomWeeklyRuleIsSavedWithItsDays() {
            const end = new Date(2024, 0, 31)
            const sheet = sheetWith([{ title: "Nhập hàng", unit: "week", interval: 1, weekdays: [3],
                                       firstAt: new Date(2023, 10, 22, 9, 30), endsAt: end }])
            const editor = edit(sheet, "Nhập hàng")
            compare(find(editor, "presetPicker").displayText, "Hằng tuần")
            verify(find(editor, "hasEndSwitch").checked, "a stored end date switches the end on")
            compare(find(editor, "endDatePicker").displayText, "31/01/2024")

            choosePreset(editor, "Tùy chỉnh")
            tryVerify(() => find(editor, "intervalStepper").visible)
            compare(find(editor, "intervalStepper").contentItem.text, "Mỗi 1 ngày")
            const stepper = find(editor, "intervalStepper")
            // The rows that just appeared take their places in the next frame; a click before it lands where
            // the stepper is not yet (on a date picker, whose calendar then swallows the next click).
            verify(TestSupport.nextFrame(stepper))
            mouseClick(stepper.down.indicator)
            compare(stepper.value, 1, "the stepper stops at 1")
            tap(editor, "unit-week")
            tryVerify(() => find(editor, "weekdayButtons").visible)
            verify(TestSupport.nextFrame(stepper))
            mouseClick(stepper.up.indicator)
            compare(stepper.contentItem.text, "Mỗi 2 tuần")
            tap(editor, "weekday-CN")
            tap(editor, "weekday-T7")
            tap(editor, "weekday-T3")
            tap(editor, "weekday-T3")
            verify(find(editor, "weekday-CN").chosen)
            verify(!find(editor, "weekday-T3").chosen)
            compare(find(editor, "weekday-T7").background.border.color, Theme.blue)
            compare(find(editor, "weekday-T2").background.border.color, Theme.secondaryLabel)
            shot(editor, "reminder-editor-custom-weekly")

            const id = sheet.list.itemAtIndex(3).reminderId
            mouseClick(find(editor, "confirmButton"))
            tryVerify(() => !editor.visible)
            const sent = body("PATCH", id)
            compare(sent.repeat, { unit: "week", interval: 2, weekdays: [0, 6] })
            compare(sent.ends_at, "2024-01-31T16:59:59Z")
            compare(sent.remind_at, "2023-11-22T02:30:00Z")
        }

        function test_oneOffHidesTheEndDateAndSavesNone() {
            const sheet = sheetWith([{ title: "Nhập hàng", unit: "day", interval: 1,
                                       firstAt: new Date(2023, 10, 22, 9, 30), endsAt: new Date(2024, 0, 31) }])
            const editor = edit(sheet, "Nhập hàng")
            verify(find(editor, "hasEndSwitch").visible)
            choosePreset(editor, "Một lần")
            tryVerify(() => !find(editor, "hasEndSwitch").visible)
            verify(!find(editor, "endDatePicker").visible)
            const id = sheet.list.itemAtIndex(3).reminderId
            mouseClick(find(editor, "confirmButton"))
            tryVerify(() => !editor.visible)
            const sent = body("PATCH", id)
            compare(sent.repeat, { unit: "none", interval: 1, weekdays: [] })
            compare(sent.ends_at, null)
        }
    }
}
