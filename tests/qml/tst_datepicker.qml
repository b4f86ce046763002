import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle

Item {
    id: window
    width: 420
    height: 560

    Component {
        id: pickerComponent
        DatePicker { x: 20; y: 20 }
    }

    SignalSpy { id: pickedSpy; signalName: "picked" }

    // A sheet the picker is opened from, as the reminder editor and the order form are.
    Component {
        id: sheetComponent
        Popup {
            property alias picker: inSheet
            modal: true
            x: 10
            y: 10
            width: 400
            height: 540
            DatePicker {
                id: inSheet
                mode: DatePicker.DateAndTime
                selectedDate: new Date(2024, 4, 1, 9, 30)
            }
        }
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function picker(properties) {
            const p = createTemporaryObject(pickerComponent, window, properties)
            pickedSpy.clear()
            pickedSpy.target = p
            return p
        }

        function openPopup(p) {
            mouseClick(findChild(p, "datePickerButton"))
            tryCompare(p.popup, "opened", true)
        }

        function dayCell(p, iso) {
            const cell = findChild(p.popup.contentItem, "day-" + iso)
            verify(cell, "no cell for " + iso)
            return cell
        }

        function test_displayText_data() {
            return [
                { tag: "date", mode: DatePicker.DateOnly, value: new Date(2024, 4, 1, 14, 5), text: "01/05/2024" },
                { tag: "date and time", mode: DatePicker.DateAndTime, value: new Date(2024, 4, 1, 14, 5),
                  text: "14:05 01/05/2024" },
                { tag: "midnight", mode: DatePicker.DateAndTime, value: new Date(2024, 11, 31, 0, 0),
                  text: "00:00 31/12/2024" },
                { tag: "no date", mode: DatePicker.DateOnly, value: new Date(NaN), text: "—" },
            ]
        }

        function test_displayText(data) {
            const p = picker({ mode: data.mode, selectedDate: data.value })
            compare(p.displayText, data.text)
            compare(findChild(p, "datePickerButton").text, data.text)
        }

        function test_dateOnlyPicksTheTappedDayAndCloses() {
            const p = picker({ selectedDate: new Date(2024, 4, 15) })
            openPopup(p)
            compare(findChild(p.popup.contentItem, "monthTitle").text, "Tháng 5, 2024")
            mouseClick(dayCell(p, "2024-05-20"))
            compare(pickedSpy.count, 1)
            const v = pickedSpy.signalArguments[0][0]
            compare([v.getFullYear(), v.getMonth(), v.getDate(), v.getHours(), v.getMinutes()], [2024, 4, 20, 0, 0])
            tryCompare(p.popup, "visible", false)
            // The owner decides: the shown value is still the bound one.
            compare(p.displayText, "15/05/2024")
        }

        function test_leafingAcrossTheYear() {
            const p = picker({ selectedDate: new Date(2024, 11, 30) })
            openPopup(p)
            mouseClick(findChild(p.popup.contentItem, "nextMonth"))
            compare(findChild(p.popup.contentItem, "monthTitle").text, "Tháng 1, 2025")
            mouseClick(dayCell(p, "2025-01-02"))
            const v = pickedSpy.signalArguments[0][0]
            compare([v.getFullYear(), v.getMonth(), v.getDate()], [2025, 0, 2])

            openPopup(p)
            // Each opening starts on the bound date's month again.
            compare(findChild(p.popup.contentItem, "monthTitle").text, "Tháng 12, 2024")
            mouseClick(findChild(p.popup.contentItem, "previousMonth"))
            mouseClick(findChild(p.popup.contentItem, "previousMonth"))
            compare(findChild(p.popup.contentItem, "monthTitle").text, "Tháng 10, 2024")
        }

        function test_weeksStartOnMonday() {
            const p = picker({ selectedDate: new Date(2024, 4, 15) })
            openPopup(p)
            // 1 May 2024 is a Wednesday: the first row opens with Monday 29 April.
            const first = dayCell(p, "2024-04-29")
            const may1 = dayCell(p, "2024-05-01")
            compare(first.y, may1.y)
            verify(first.x < may1.x)
        }

        function test_dateAndTimeSendsOnDone() {
            const p = picker({ mode: DatePicker.DateAndTime, selectedDate: new Date(2024, 4, 1, 9, 30) })
            openPopup(p)
            const hours = findChild(p.popup.contentItem, "hourTumbler")
            const minutes = findChild(p.popup.contentItem, "minuteTumbler")
            compare(hours.currentIndex, 9)
            compare(minutes.currentIndex, 30)
            mouseClick(dayCell(p, "2024-05-03"))
            compare(pickedSpy.count, 0) // a day alone does not end the choice here
            verify(p.popup.opened)
            hours.currentIndex = 18
            minutes.currentIndex = 45
            mouseClick(findChild(p.popup.contentItem, "doneButton"))
            compare(pickedSpy.count, 1)
            const v = pickedSpy.signalArguments[0][0]
            compare([v.getFullYear(), v.getMonth(), v.getDate(), v.getHours(), v.getMinutes()], [2024, 4, 3, 18, 45])
            tryCompare(p.popup, "visible", false)
        }

        // The hour and minute wheels turn by the mouse wheel (a notch a step, a touchpad's small turns added
        // up, around the clock) and take a click on the value above or below.
        function test_theTimeWheelsTakeTheMouse_data() {
            return [
                { tag: "a notch down on the hours", wheel: "hourTumbler", turns: [-120], time: [10, 30] },
                { tag: "a notch up on the minutes", wheel: "minuteTumbler", turns: [120], time: [9, 29] },
                { tag: "two notches at once", wheel: "hourTumbler", turns: [-240], time: [11, 30] },
                { tag: "a touchpad's small turns", wheel: "minuteTumbler", turns: [-50, -50, -50], time: [9, 31] },
                { tag: "around the clock", wheel: "hourTumbler", turns: [120, 120, 120, 120, 120, 120, 120, 120, 120, 120],
                  time: [23, 30] },
                { tag: "a click on the hour above", wheel: "hourTumbler", click: -1, time: [8, 30] },
                { tag: "a click on the minute below", wheel: "minuteTumbler", click: 1, time: [9, 31] },
            ]
        }

        function test_theTimeWheelsTakeTheMouse(data) {
            const p = picker({ mode: DatePicker.DateAndTime, selectedDate: new Date(2024, 4, 1, 9, 30) })
            openPopup(p)
            const wheel = findChild(p.popup.contentItem, data.wheel)
            waitForItemPolished(wheel)
            for (const turn of data.turns || [])
                mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, turn)
            if (data.click) {
                const current = wheel.currentIndex
                mouseClick(wheel, wheel.width / 2, wheel.height / 2 + data.click * wheel.height / 3)
                tryCompare(wheel, "currentIndex", (current + data.click + wheel.count) % wheel.count)
            }
            mouseClick(findChild(p.popup.contentItem, "doneButton"))
            compare(pickedSpy.count, 1)
            const v = pickedSpy.signalArguments[0][0]
            compare([v.getHours(), v.getMinutes()], data.time)
        }

        // Over a sheet, where Qt 6.4's overlay would keep the wheel from the picker.
        function test_theWheelsTurnOverASheet() {
            const sheet = createTemporaryObject(sheetComponent, window)
            sheet.open()
            tryVerify(() => sheet.opened)
            const p = sheet.picker
            pickedSpy.clear()
            pickedSpy.target = p
            openPopup(p)
            const hours = findChild(p.popup.contentItem, "hourTumbler")
            waitForItemPolished(p.popup.contentItem)
            mouseWheel(hours, hours.width / 2, hours.height / 2, 0, -120)
            compare(hours.currentIndex, 10)
            mouseClick(findChild(p.popup.contentItem, "doneButton"))
            tryVerify(() => !p.popup.visible)
            sheet.close()
            tryVerify(() => !sheet.visible)
            compare(pickedSpy.signalArguments[0][0].getHours(), 10)
        }

        function test_theWheelsStartFromTheBoundValueAtEveryOpening() {
            const p = picker({ mode: DatePicker.DateAndTime, selectedDate: new Date(2024, 4, 1, 9, 30) })
            openPopup(p)
            const hours = findChild(p.popup.contentItem, "hourTumbler")
            mouseWheel(hours, hours.width / 2, hours.height / 2, 0, -120)
            compare(hours.currentIndex, 10)
            keyClick(Qt.Key_Escape)
            tryCompare(p.popup, "visible", false)
            openPopup(p)
            compare(hours.currentIndex, 9)
        }

        // A birthday decades back: the title opens the years, a few turns of the mouse wheel away.
        function test_theTitleChoosesTheYear() {
            const p = picker({ selectedDate: new Date(2024, 4, 15) })
            openPopup(p)
            const title = findChild(p.popup.contentItem, "monthTitle")
            mouseClick(title)
            const years = findChild(p.popup.contentItem, "yearList")
            verify(years.visible)
            verify(!findChild(p.popup.contentItem, "monthGrid").visible)
            waitForItemPolished(years)
            const shown = year => {
                const cell = findChild(years, "year-" + year)
                return cell !== null && cell.y >= years.contentY && cell.y + cell.height <= years.contentY + years.height
            }
            verify(shown(2024))
            for (let turns = 0; turns < 40 && !shown(1990); ++turns) {
                const before = years.contentY
                mouseWheel(years, years.width / 2, years.height / 2, 0, 120)
                tryVerify(() => years.contentY < before && !years.moving)
            }
            verify(shown(1990))
            mouseClick(findChild(years, "year-1990"))
            verify(!years.visible)
            compare(title.text, "Tháng 5, 1990")
            mouseClick(dayCell(p, "1990-05-20"))
            const v = pickedSpy.signalArguments[0][0]
            compare([v.getFullYear(), v.getMonth(), v.getDate()], [1990, 4, 20])

            // Each opening starts on the month again.
            openPopup(p)
            verify(!findChild(p.popup.contentItem, "yearList").visible)
            verify(findChild(p.popup.contentItem, "monthGrid").visible)
        }

        function test_escapeSendsNothing() {
            const p = picker({ mode: DatePicker.DateAndTime, selectedDate: new Date(2024, 4, 1, 9, 30) })
            openPopup(p)
            mouseClick(dayCell(p, "2024-05-03"))
            keyClick(Qt.Key_Escape)
            tryCompare(p.popup, "visible", false)
            compare(pickedSpy.count, 0)
        }

        function test_noDateOpensOnToday() {
            const p = picker({ selectedDate: new Date(NaN) })
            openPopup(p)
            const now = new Date()
            compare(findChild(p.popup.contentItem, "monthTitle").text,
                    "Tháng " + (now.getMonth() + 1) + ", " + now.getFullYear())
        }
    }
}
