import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A compact date picker: a button showing the chosen value that opens a month calendar in a popup.
//
//   selectedDate  date    the value shown, local time. The picker never writes it: its owner binds it and
//                         answers `picked` (so a value the owner refuses stays as the owner says). An invalid
//                         date shows `placeholder`, and the calendar then opens on today.
//   mode          enum    DatePicker.DateOnly (default) or DatePicker.DateAndTime.
//   picked(date value)    the member chose a value, in local time. DateOnly: a tap on a day, which closes the
//                         popup; the value is the start of that day. DateAndTime: the day, hour and minute set
//                         in the popup, sent by its "Xong" button. Closing the popup otherwise (Esc, a click
//                         outside) sends nothing.
//   accessibleName        the button's name for screen readers (the row's label, say "Ngày sinh").
//   placeholder           the button's text while `selectedDate` is invalid ("—").
//   displayText           read-only: "dd/MM/yyyy", or "HH:mm dd/MM/yyyy" in DateAndTime, 24-hour clock.
//   open(), close()       open or close the calendar from code.
//
// Weeks start on Monday and the day names are Vietnamese, whatever the system's locale.
Item {
    id: root

    enum Mode { DateOnly, DateAndTime }

    property date selectedDate
    property int mode: DatePicker.DateOnly
    property string accessibleName
    property string placeholder: "—"
    readonly property bool hasDate: !isNaN(root.selectedDate.getTime())
    readonly property string displayText: hasDate ? format(root.selectedDate) : root.placeholder
    readonly property alias popup: popup

    signal picked(date value)

    function open() { popup.open() }
    function close() { popup.close() }

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    function format(d) {
        const day = twoDigits(d.getDate()) + "/" + twoDigits(d.getMonth() + 1) + "/" + d.getFullYear()
        if (root.mode === DatePicker.DateAndTime)
            return twoDigits(d.getHours()) + ":" + twoDigits(d.getMinutes()) + " " + day
        return day
    }

    // The day, hour and minute being chosen in the open popup; the shown month is separate, so that leafing
    // through months does not move the chosen day.
    QtObject {
        id: draft
        property int year
        property int month // 0 to 11, as in JavaScript dates and the month grid
        property int day
        property int hour
        property int minute
        property int shownYear
        property int shownMonth

        function reset() {
            const d = root.hasDate ? root.selectedDate : new Date()
            year = d.getFullYear(); month = d.getMonth(); day = d.getDate()
            hour = root.mode === DatePicker.DateAndTime ? d.getHours() : 0
            minute = root.mode === DatePicker.DateAndTime ? d.getMinutes() : 0
            shownYear = year; shownMonth = month
        }
        function value() { return new Date(year, month, day, hour, minute, 0, 0) }
        function leaf(step) {
            const m = shownMonth + step
            shownYear += Math.floor(m / 12)
            shownMonth = ((m % 12) + 12) % 12
        }
    }

    function choose(year, month, day) {
        draft.year = year; draft.month = month; draft.day = day
        if (root.mode === DatePicker.DateOnly) {
            root.picked(draft.value())
            popup.close()
        } else if (draft.shownYear !== year || draft.shownMonth !== month) {
            draft.shownYear = year; draft.shownMonth = month
        }
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    Button {
        id: button
        objectName: "datePickerButton"
        anchors.fill: parent
        flat: true
        text: root.displayText
        Accessible.name: root.accessibleName !== "" ? root.accessibleName + ", " + root.displayText : root.displayText
        contentItem: Label {
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: root.hasDate ? Theme.blue : Theme.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 32
            radius: 8
            color: Theme.chatOther
        }
        onClicked: popup.open()
    }

    Popup {
        id: popup
        objectName: "datePickerPopup"
        parent: Overlay.overlay
        modal: true
        Overlay.modal: SheetDim {}
        dim: false
        focus: true
        padding: 12
        x: parent ? Math.max(0, Math.min(parent.width - width, button.mapToItem(parent, 0, 0).x)) : 0
        y: {
            if (!parent)
                return 0
            const below = button.mapToItem(parent, 0, button.height + 4).y
            return below + height <= parent.height ? below : Math.max(0, below - button.height - 8 - height)
        }
        onAboutToShow: draft.reset()

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                ToolButton {
                    objectName: "previousMonth"
                    Accessible.name: "Tháng trước"
                    contentItem: SymbolIcon { implicitWidth: 14; implicitHeight: 14; name: "chevron.left"; color: Theme.blue }
                    onClicked: draft.leaf(-1)
                }
                Label {
                    objectName: "monthTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.bold: true
                    text: "Tháng " + (draft.shownMonth + 1) + ", " + draft.shownYear
                }
                ToolButton {
                    objectName: "nextMonth"
                    Accessible.name: "Tháng sau"
                    contentItem: SymbolIcon { implicitWidth: 14; implicitHeight: 14; name: "chevron.right"; color: Theme.blue }
                    onClicked: draft.leaf(1)
                }
            }

            DayOfWeekRow {
                Layout.fillWidth: true
                // Qt 6.4's qmllint has no type for QLocale properties.
                locale: grid.locale // qmllint disable type
                delegate: Label {
                    required property string narrowName
                    text: narrowName
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            MonthGrid {
                id: grid
                objectName: "monthGrid"
                Layout.fillWidth: true
                Layout.preferredWidth: 7 * 36
                locale: Qt.locale("vi_VN") // qmllint disable type
                year: draft.shownYear
                month: draft.shownMonth
                delegate: Item {
                    id: cell
                    required property int year
                    required property int month
                    required property int day
                    required property bool today
                    readonly property bool chosen: year === draft.year && month === draft.month && day === draft.day
                    objectName: "day-" + year + "-" + root.twoDigits(month + 1) + "-" + root.twoDigits(day)
                    implicitWidth: 36
                    implicitHeight: 32

                    Rectangle {
                        anchors.centerIn: parent
                        width: 30; height: 30; radius: 15
                        color: cell.chosen ? Theme.blue : "transparent"
                    }
                    Label {
                        anchors.centerIn: parent
                        text: cell.day
                        font.bold: cell.today
                        color: cell.chosen ? "white"
                             : cell.month !== draft.shownMonth ? Theme.secondaryLabel
                             : cell.today ? Theme.blue : grid.palette.text
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.choose(cell.year, cell.month, cell.day)
                    }
                }
            }

            RowLayout {
                visible: root.mode === DatePicker.DateAndTime
                Layout.alignment: Qt.AlignHCenter
                spacing: 4

                Tumbler {
                    id: hours
                    objectName: "hourTumbler"
                    model: 24
                    visibleItemCount: 3
                    implicitWidth: 48
                    implicitHeight: 96
                    currentIndex: draft.hour
                    onCurrentIndexChanged: draft.hour = currentIndex
                    delegate: Label {
                        required property int index
                        text: root.twoDigits(index)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / (hours.visibleItemCount / 2)
                    }
                }
                Label { text: ":"; font.bold: true }
                Tumbler {
                    id: minutes
                    objectName: "minuteTumbler"
                    model: 60
                    visibleItemCount: 3
                    implicitWidth: 48
                    implicitHeight: 96
                    currentIndex: draft.minute
                    onCurrentIndexChanged: draft.minute = currentIndex
                    delegate: Label {
                        required property int index
                        text: root.twoDigits(index)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / (minutes.visibleItemCount / 2)
                    }
                }
            }

            Button {
                objectName: "doneButton"
                visible: root.mode === DatePicker.DateAndTime
                Layout.alignment: Qt.AlignRight
                text: "Xong"
                highlighted: true
                onClicked: {
                    root.picked(draft.value())
                    popup.close()
                }
            }
        }
    }
}
