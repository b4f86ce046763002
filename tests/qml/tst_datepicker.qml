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
