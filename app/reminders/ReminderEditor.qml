import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Writes a new reminder or changes one: the time, title and description, the repeat rule (a preset, or every
// N days, weeks, months or years, a weekly rule on chosen weekdays), the end day of a repeating reminder and
// whether it is on. It checks nothing itself: "Lưu" hands the form to the chat's reminders, which check and
// send it; the editor closes after a successful save and shows a refusal in red at its foot, keeping the
// form. "Hủy" closes it at once. The reminders sheet gives it a fresh `form` for every opening.
TeamSheet {
    id: sheet

    property ReminderEditorForm form
    readonly property ReminderRepeatForm repeat: form ? form.repeat : null
    readonly property bool custom: repeat !== null && repeat.preset === "custom"
    readonly property bool repeats: repeat !== null && repeat.preset !== "none"

    objectName: "reminderEditor"
    sheetTitle: form && !form.isNew ? "Sửa nhắc nhở" : "Thêm nhắc nhở"
    confirmText: "Lưu"
    confirmEnabled: form !== null && !form.saving
    onConfirmed: if (form) form.startSave()
    onCancelled: close()

    Connections {
        target: sheet.form
        function onSaved() { sheet.close() }
    }

    FormSection {
        title: "Thời gian nhắc"
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            Label {
                text: "Thời gian"
                Layout.fillWidth: true
            }
            DatePicker {
                objectName: "remindAtPicker"
                mode: DatePicker.DateAndTime
                accessibleName: "Thời gian"
                selectedDate: sheet.form ? sheet.form.remindAt : new Date(NaN)
                onPicked: value => { if (sheet.form) sheet.form.remindAt = value }
            }
        }
    }

    FormSection {
        TextField {
            objectName: "titleField"
            Layout.fillWidth: true
            placeholderText: "Tiêu đề"
            text: sheet.form ? sheet.form.title : ""
            onTextEdited: sheet.form.title = text
            Accessible.name: "Tiêu đề"
        }
        TextArea {
            objectName: "descriptionField"
            Layout.fillWidth: true
            // Two to five lines; longer text scrolls inside the field's height.
            Layout.minimumHeight: 2 * font.pixelSize * 1.4 + topPadding + bottomPadding
            Layout.maximumHeight: 5 * font.pixelSize * 1.4 + topPadding + bottomPadding
            placeholderText: "Mô tả (tùy chọn)"
            wrapMode: TextEdit.Wrap
            text: sheet.form ? sheet.form.description : ""
            onTextChanged: if (sheet.form && text !== sheet.form.description) sheet.form.description = text
            Accessible.name: "Mô tả"
        }
    }

    FormSection {
        title: "Lặp lại"
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Lặp lại"
                Layout.fillWidth: true
            }
            ComboBox {
                objectName: "presetPicker"
                model: sheet.repeat ? sheet.repeat.presets : []
                textRole: "label"
                valueRole: "key"
                // A stored unit that is none of the presets selects no row.
                currentIndex: sheet.repeat && count > 0 ? indexOfValue(sheet.repeat.preset) : -1
                displayText: currentIndex >= 0 ? currentText : ""
                onActivated: sheet.repeat.preset = currentValue
                Accessible.name: "Lặp lại"
            }
        }
        SpinBox {
            objectName: "intervalStepper"
            visible: sheet.custom
            Layout.fillWidth: true
            from: 1
            to: 365
            value: sheet.repeat ? sheet.repeat.interval : 1
            editable: false
            onValueModified: sheet.repeat.interval = value
            contentItem: Label {
                text: sheet.repeat ? sheet.repeat.intervalText : ""
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                leftPadding: 8
            }
            Accessible.name: sheet.repeat ? sheet.repeat.intervalText : ""
        }
        RowLayout {
            objectName: "unitPicker"
            visible: sheet.custom
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 0
            Label {
                text: "Đơn vị"
                Layout.rightMargin: 8
            }
            Repeater {
                model: sheet.repeat ? sheet.repeat.units : []
                delegate: Button {
                    required property var modelData
                    objectName: "unit-" + modelData.key
                    Layout.fillWidth: true
                    text: modelData.label
                    checkable: false
                    highlighted: sheet.repeat !== null && sheet.repeat.customUnit === modelData.key
                    onClicked: sheet.repeat.customUnit = modelData.key
                }
            }
        }
        RowLayout {
            objectName: "weekdayButtons"
            visible: sheet.custom && sheet.repeat.customUnit === "week"
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 4
            Repeater {
                model: sheet.repeat ? sheet.repeat.weekButtons : []
                delegate: Button {
                    id: dayButton
                    required property var modelData
                    readonly property bool chosen: sheet.repeat !== null && sheet.repeat.weekdays.indexOf(modelData.day) >= 0
                    objectName: "weekday-" + modelData.label
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: modelData.label
                    font.pixelSize: 13
                    Accessible.name: modelData.label + (chosen ? ", đã chọn" : "")
                    contentItem: Label {
                        text: dayButton.text
                        font: dayButton.font
                        color: dayButton.chosen ? Theme.blue : Theme.secondaryLabel
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        objectName: "weekdayBorder"
                        implicitHeight: 30
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: dayButton.chosen ? Theme.blue : Theme.secondaryLabel
                    }
                    onClicked: sheet.repeat.toggleWeekday(modelData.day)
                }
            }
        }
        TeamSwitchRow {
            objectName: "hasEndSwitch"
            visible: sheet.repeats
            Layout.fillWidth: true
            text: "Ngày hết hạn"
            checked: sheet.repeat !== null && sheet.repeat.hasEnd
            onToggled: on => sheet.repeat.hasEnd = on
        }
        RowLayout {
            visible: sheet.repeats && sheet.repeat.hasEnd
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            Label {
                text: "Hết hạn vào"
                Layout.fillWidth: true
            }
            DatePicker {
                objectName: "endDatePicker"
                accessibleName: "Hết hạn vào"
                selectedDate: sheet.repeat ? sheet.repeat.endDate : new Date(NaN)
                onPicked: value => { if (sheet.repeat) sheet.repeat.endDate = value }
            }
        }
    }

    FormSection {
        TeamSwitchRow {
            objectName: "enabledSwitch"
            Layout.fillWidth: true
            text: "Bật nhắc nhở"
            checked: sheet.form !== null && sheet.form.reminderEnabled
            onToggled: on => sheet.form.reminderEnabled = on
        }
    }

    FormSection {
        visible: sheet.form !== null && sheet.form.hasError
        Label {
            objectName: "saveError"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            text: sheet.form ? sheet.form.error : ""
            textFormat: Text.PlainText
            color: "#ff3b30"
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
}
