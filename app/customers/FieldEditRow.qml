import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One custom field's editor and its status slot (spinner while saving, a green check once saved). Text and
// number fields save when they lose focus; the choice menu, the date, its clear button and the switch save
// right after each change. Every write goes through the rows model, which keeps what counts as a value.
RowLayout {
    id: row

    property string fieldId
    property string name
    property string type
    property var options: []
    property bool hasValue
    property string display
    property bool flag
    property var date
    property CustomerFieldListModel rows
    property CustomerFieldsViewModel fields
    readonly property bool saving: fields !== null && fields.savingId === fieldId
    readonly property bool saved: fields !== null && fields.savedId === fieldId
    readonly property bool hasDate: date instanceof Date && !isNaN(date.getTime())

    function commit() { rows.commit(fieldId) }

    objectName: "field-" + fieldId
    spacing: 10

    Label {
        objectName: "fieldName"
        text: row.name
        textFormat: Text.PlainText
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 6
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

    Loader {
        objectName: "editor"
        Layout.maximumWidth: row.width * 0.6
        sourceComponent: row.type === "number" ? numberEditor
                       : row.type === "combobox" ? choiceEditor
                       : row.type === "date" ? dateEditor
                       : row.type === "boolean" ? switchEditor
                       : textEditor
    }

    Item {
        objectName: "statusSlot"
        implicitWidth: 22
        implicitHeight: 22
        BusyIndicator {
            objectName: "savingSpinner"
            anchors.fill: parent
            visible: row.saving
            running: visible
        }
        SymbolIcon {
            objectName: "savedMark"
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: !row.saving && row.saved
            name: "checkmark.circle.fill"
            color: "#34c759"
        }
    }

    // One entry of the choice menu; option texts are data, so plain text.
    component ChoiceItem: ItemDelegate {
        id: choiceItem
        property string label
        width: 200
        contentItem: Label {
            text: choiceItem.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
    }

    Component {
        id: textEditor
        TextArea {
            id: textArea
            objectName: "textEditor"
            implicitWidth: 200
            textFormat: TextEdit.PlainText
            placeholderText: "—"
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignRight
            Component.onCompleted: text = row.display
            Connections {
                target: row
                function onDisplayChanged() {
                    if (!textArea.activeFocus)
                        textArea.text = row.display
                }
            }
            onTextChanged: if (activeFocus) row.rows.setText(row.fieldId, text)
            // Enter ends the editing (and so saves), as in every other field of the screen; the text still
            // wraps over several lines, and Shift+Enter or Alt+Enter starts a new one. A plain Enter that
            // broke the line left an empty line saved under the value.
            Keys.onReturnPressed: event => finishOnEnter(event)
            Keys.onEnterPressed: event => finishOnEnter(event)
            function finishOnEnter(event) {
                if (event.modifiers & (Qt.ShiftModifier | Qt.AltModifier)) {
                    event.accepted = false
                    return
                }
                focus = false
            }
            onActiveFocusChanged: {
                if (!activeFocus) {
                    row.commit()
                    text = row.display
                }
            }
        }
    }
    Component {
        id: numberEditor
        TextField {
            id: numberField
            objectName: "numberEditor"
            implicitWidth: 140
            placeholderText: "—"
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Component.onCompleted: text = row.display
            Connections {
                target: row
                function onDisplayChanged() {
                    if (!numberField.activeFocus)
                        numberField.text = row.display
                }
            }
            onTextEdited: row.rows.setNumberText(row.fieldId, text)
            onActiveFocusChanged: {
                if (!activeFocus) {
                    row.commit()
                    text = row.display
                }
            }
        }
    }
    Component {
        id: choiceEditor
        Button {
            id: choice
            objectName: "choiceButton"
            readonly property alias menu: menu
            flat: true
            contentItem: Label {
                text: row.hasValue ? row.display : "— Chọn —"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.hasValue ? Theme.blue : Theme.secondaryLabel
            }
            onClicked: menu.open()
            // Kept inside the window by its margins: under the button when it fits there, else over it, and
            // scrolling its options when the window is shorter than the list. Modal without a dim, so that
            // the wheel and clicks beside it do not reach the page under it (a click beside it closes it).
            Popup {
                id: menu
                objectName: "choiceMenu"
                padding: 4
                margins: 8
                modal: true
                dim: false
                // Takes the keyboard, so that Escape closes it.
                focus: true
                onAboutToShow: {
                    const window = choice.Window.window
                    const below = choice.mapToItem(null, 0, choice.height).y
                    y = !window || below + implicitHeight + margins <= window.height ? choice.height
                                                                                    : -implicitHeight
                }
                contentItem: ListView {
                    objectName: "choiceList"
                    implicitWidth: 200
                    implicitHeight: contentHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollIndicator.vertical: ScrollIndicator {}
                    model: row.options
                    header: ChoiceItem {
                        objectName: "noChoice"
                        label: "— Bỏ chọn —"
                        onClicked: {
                            menu.close()
                            row.rows.clear(row.fieldId)
                            row.commit()
                        }
                    }
                    delegate: ChoiceItem {
                        required property string modelData
                        objectName: "choice-" + modelData
                        label: modelData
                        onClicked: {
                            menu.close()
                            row.rows.setText(row.fieldId, modelData)
                            row.commit()
                        }
                    }
                }
            }
        }
    }
    Component {
        id: dateEditor
        RowLayout {
            spacing: 8
            DatePicker {
                objectName: "datePicker"
                visible: row.hasDate
                selectedDate: row.hasDate ? row.date : new Date(NaN)
                accessibleName: row.name
                onPicked: value => {
                    row.rows.setDate(row.fieldId, value)
                    row.commit()
                }
            }
            AbstractButton {
                objectName: "clearDate"
                visible: row.hasDate
                implicitWidth: 22
                implicitHeight: 22
                Accessible.name: "Xóa"
                contentItem: SymbolIcon { name: "xmark.circle.fill"; color: Theme.secondaryLabel }
                onClicked: {
                    row.rows.clear(row.fieldId)
                    row.commit()
                }
            }
            Button {
                objectName: "pickDate"
                visible: !row.hasDate
                flat: true
                text: "Chọn ngày"
                onClicked: {
                    row.rows.setToday(row.fieldId)
                    row.commit()
                }
            }
        }
    }
    Component {
        id: switchEditor
        Switch {
            objectName: "flagSwitch"
            checked: row.flag
            Accessible.name: row.name
            onToggled: {
                row.rows.setFlag(row.fieldId, checked)
                row.commit()
            }
        }
    }
}
