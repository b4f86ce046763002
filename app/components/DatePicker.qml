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
// Weeks start on Monday and the day names are Vietnamese, whatever the system's locale. The month's title opens
// the list of years (a birthday decades back is a few turns of the mouse wheel away, not hundreds of months);
// the hour and minute wheels turn by the mouse wheel too, a notch a step, and take a click on a value.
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
        // The list of years shows in place of the month.
        property bool choosingYear: false

        function reset() {
            choosingYear = false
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

    readonly property int firstYear: 1900
    readonly property int lastYear: 2100

    // A wheel of two-digit values (hours, minutes). It shows `value` and asks for another through `moved`,
    // so that its owner's value stays the one source.
    component Wheel: Tumbler {
        id: wheel

        // How many values (0 to count - 1), and the one shown.
        property int values
        property int value
        signal moved(int to)

        function step(steps) { wheel.moved(((wheel.value + steps) % wheel.count + wheel.count) % wheel.count) }
        // Its view, made while the popup was closed, shows the first value whatever the index says, and the
        // first press would take that one: placed on the value once the popup is open.
        function place() { wheel.positionViewAtIndex(wheel.value, Tumbler.Center) }

        visibleItemCount: 3
        implicitWidth: 48
        implicitHeight: 96
        // The model before the index: an index set while the wheel is still empty is not kept.
        model: values
        currentIndex: value
        onCurrentIndexChanged: if (currentIndex !== value) wheel.moved(currentIndex)

        // Spelled out: an inline component's delegate is not made a component by itself in Qt 6.4.
        delegate: Component {
            Label {
                required property int index
                text: (index < 10 ? "0" : "") + index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                TapHandler { onTapped: wheel.moved(index) }
            }
        }

        // The mouse wheel, a notch a step (up to the earlier values); presses and drags go through to the wheel.
        WheelArea {
            anchors.fill: parent
            onTurned: notches => wheel.step(-notches)
        }
    }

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
        onOpened: {
            hourWheel.place()
            minuteWheel.place()
        }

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
                Button {
                    id: title
                    objectName: "monthTitle"
                    Layout.fillWidth: true
                    flat: true
                    text: "Tháng " + (draft.shownMonth + 1) + ", " + draft.shownYear
                    Accessible.name: text + ", chọn năm"
                    contentItem: RowLayout {
                        spacing: 4
                        Item { Layout.fillWidth: true }
                        Label {
                            text: title.text
                            font.bold: true
                            color: draft.choosingYear ? Theme.blue : grid.palette.text
                        }
                        SymbolIcon {
                            implicitWidth: 10
                            implicitHeight: 10
                            name: draft.choosingYear ? "chevron.up" : "chevron.down"
                            color: Theme.blue
                        }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: draft.choosingYear = !draft.choosingYear
                }
                ToolButton {
                    objectName: "nextMonth"
                    Accessible.name: "Tháng sau"
                    contentItem: SymbolIcon { implicitWidth: 14; implicitHeight: 14; name: "chevron.right"; color: Theme.blue }
                    onClicked: draft.leaf(1)
                }
            }

            Item {
                visible: draft.choosingYear
                Layout.fillWidth: true
                Layout.preferredWidth: 7 * 36
                Layout.preferredHeight: grid.implicitHeight + 24

                GridView {
                    id: years
                    objectName: "yearList"
                    anchors.fill: parent
                    clip: true
                    cellWidth: width / 4
                    cellHeight: 32
                    model: root.lastYear - root.firstYear + 1
                    // The shown year in the middle; the first time, once the layout has given the list its size.
                    function place() {
                        if (!visible || width <= 0 || height <= 0)
                            return
                        forceLayout()
                        positionViewAtIndex(draft.shownYear - root.firstYear, GridView.Center)
                    }
                    onVisibleChanged: place()
                    onWidthChanged: place()
                    onHeightChanged: place()
                    delegate: Item {
                        id: yearCell
                        required property int index
                        readonly property int year: root.firstYear + index
                        objectName: "year-" + year
                        width: years.cellWidth
                        height: years.cellHeight

                        Rectangle {
                            anchors.centerIn: parent
                            width: parent.width - 6; height: 28; radius: 14
                            color: yearCell.year === draft.shownYear ? Theme.blue : "transparent"
                        }
                        Label {
                            anchors.centerIn: parent
                            text: yearCell.year
                            color: yearCell.year === draft.shownYear ? "white" : grid.palette.text
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                draft.shownYear = yearCell.year
                                draft.choosingYear = false
                            }
                        }
                    }
                }

                // A notch a row, over the sheets a picker may be opened from too.
                WheelArea {
                    anchors.fill: parent
                    onTurned: notches => {
                        const last = years.originY + years.contentHeight - years.height
                        years.contentY = Math.max(years.originY, Math.min(last, years.contentY - notches * years.cellHeight))
                    }
                }
            }

            DayOfWeekRow {
                visible: !draft.choosingYear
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
                visible: !draft.choosingYear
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

                Wheel {
                    id: hourWheel
                    objectName: "hourTumbler"
                    values: 24
                    value: draft.hour
                    onMoved: to => draft.hour = to
                }
                Label { text: ":"; font.bold: true }
                Wheel {
                    id: minuteWheel
                    objectName: "minuteTumbler"
                    values: 60
                    value: draft.minute
                    onMoved: to => draft.minute = to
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
