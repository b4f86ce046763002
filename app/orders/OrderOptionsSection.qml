import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The order's type and the workspace's own order fields, one editor per kind of field. No state of its
// own: it shows what the form's view model holds and writes every change straight back. A kind it does not
// know exactly (another letter case included) gets the free-text editor.
ColumnLayout {
    id: section
    objectName: "optionsSection"

    required property OrderViewModel model
    readonly property var typeKeys: ["", "dine_in", "pickup", "delivery"]
    readonly property bool typed: model.options.orderType !== ""
    readonly property var options: model.options.visible
    readonly property bool anyRequired: options.some(o => o.required)

    spacing: 6

    // The style's own arrow is a picture that Qt 6.4 never releases; a drawn symbol takes its place.
    component ChoiceBox: ComboBox {
        id: box
        // Choices are the workspace's own texts: plain text, never markup.
        // (Spelled out as a Component: Qt 6.4 does not wrap an object into one inside an inline component.)
        delegate: Component {
            ItemDelegate {
                id: choice
                required property var modelData
                required property int index
                width: box.width
                highlighted: box.highlightedIndex === index
                contentItem: Label { text: choice.modelData; textFormat: Text.PlainText; elide: Text.ElideRight }
            }
        }
        indicator: SymbolIcon {
            x: box.width - width - 8
            y: (box.height - height) / 2
            width: 12
            height: 12
            name: "chevron.down"
            color: Theme.secondaryLabel
        }
    }

    component Header: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 8
    }

    Header { text: "Phân loại đơn" }
    RowLayout {
        Layout.fillWidth: true
        Label { text: "Phân loại"; Layout.fillWidth: true }
        ChoiceBox {
            objectName: "orderTypeBox"
            model: ["Chưa chọn", "Tại bàn", "Đến lấy", "Giao hàng"]
            currentIndex: Math.max(0, section.typeKeys.indexOf(section.model.options.orderType))
            onActivated: index => { section.model.options.orderType = section.typeKeys[index] }
            Layout.preferredWidth: 180
        }
    }

    Header {
        objectName: "optionsHeader"
        visible: section.model.options.visible.length > 0
        text: "Thông tin thêm"
    }
    Column {
        id: rows
        objectName: "optionRows"
        visible: section.model.options.visible.length > 0
        spacing: 8
        Layout.fillWidth: true

        Repeater {
            model: section.model.options.visible
            delegate: Loader {
                id: row
                required property var modelData
                readonly property string key: modelData.key
                readonly property string label: modelData.name + (modelData.required && section.typed ? " *" : "")
                readonly property var value: section.model.options.values[key]
                objectName: "option_" + key
                width: rows.width
                sourceComponent: {
                    switch (modelData.type) {
                    case "select": return selectEditor
                    case "boolean": return flagEditor
                    case "date": return dateEditor
                    case "datetime": return dateEditor
                    case "number": return numberEditor
                    default: return textEditor
                    }
                }

                Component {
                    id: selectEditor
                    RowLayout {
                        id: selectRow
                        readonly property var choices: ["—"].concat(row.modelData.values)
                        Label { objectName: "label"; text: row.label; textFormat: Text.PlainText; Layout.fillWidth: true }
                        ChoiceBox {
                            objectName: "editor"
                            model: selectRow.choices
                            currentIndex: {
                                if (!row.value || row.value.kind !== "text")
                                    return 0
                                const at = row.modelData.values.indexOf(row.value.text)
                                return at >= 0 ? at + 1 : -1
                            }
                            onActivated: index => {
                                if (index === 0)
                                    section.model.clearOption(row.key)
                                else
                                    section.model.setOptionText(row.key, row.modelData.values[index - 1])
                            }
                            Layout.preferredWidth: 180
                        }
                    }
                }
                Component {
                    id: flagEditor
                    RowLayout {
                        Label { objectName: "label"; text: row.label; textFormat: Text.PlainText; Layout.fillWidth: true }
                        Switch {
                            objectName: "editor"
                            checked: row.value !== undefined && row.value.kind === "flag" && row.value.flag
                            onToggled: section.model.setOptionFlag(row.key, checked)
                        }
                    }
                }
                Component {
                    id: numberEditor
                    RowLayout {
                        Label { objectName: "label"; text: row.label; textFormat: Text.PlainText; Layout.fillWidth: true }
                        TextField {
                            objectName: "editor"
                            placeholderText: "0"
                            horizontalAlignment: TextInput.AlignRight
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            // What a decimal keypad offers, digits and one decimal mark: a desktop keyboard
                            // would take "-4" for a table number, or letters.
                            validator: RegularExpressionValidator { regularExpression: /[0-9]*([.,][0-9]*)?/ }
                            text: row.value ? row.value.display : ""
                            onTextEdited: section.model.setOptionText(row.key, text)
                            Layout.preferredWidth: 140
                        }
                    }
                }
                Component {
                    id: textEditor
                    ColumnLayout {
                        spacing: 4
                        Label {
                            objectName: "label"
                            text: row.label
                            textFormat: Text.PlainText
                            color: Theme.secondaryLabel
                            font.pixelSize: 12
                        }
                        PlainTextArea {
                            objectName: "editor"
                            Layout.fillWidth: true
                            Layout.maximumHeight: font.pixelSize * 4 * 1.4 + 16
                            placeholder: row.modelData.name
                            wrapMode: TextEdit.Wrap
                            background: Rectangle { color: "white"; border.color: "#c6c6c8"; radius: 3 }
                            text: row.value ? row.value.display : ""
                            onTextChanged: {
                                if (text !== (row.value ? row.value.display : ""))
                                    section.model.setOptionText(row.key, text)
                            }
                        }
                    }
                }

                // A date, or a date and time: the picker on a stored value that reads as one, else the button
                // that stores the current moment.
                Component {
                    id: dateEditor
                    RowLayout {
                        id: dateRow
                        readonly property bool withTime: row.modelData.type === "datetime"
                        readonly property var moment: row.value ? (withTime ? row.value.dateTime : row.value.date) : undefined
                        readonly property bool hasDate: moment !== undefined
                        Label { objectName: "label"; text: row.label; textFormat: Text.PlainText; Layout.fillWidth: true }
                        Button {
                            objectName: "chooseButton"
                            visible: !dateRow.hasDate
                            flat: true
                            text: dateRow.withTime ? "Chọn ngày giờ" : "Chọn ngày"
                            onClicked: section.model.setOptionDate(row.key, new Date(), dateRow.withTime)
                        }
                        DatePicker {
                            objectName: "datePicker"
                            visible: dateRow.hasDate
                            selectedDate: dateRow.hasDate ? dateRow.moment : new Date(NaN)
                            mode: dateRow.withTime ? DatePicker.DateAndTime : DatePicker.DateOnly
                            accessibleName: row.modelData.name
                            onPicked: value => section.model.setOptionDate(row.key, value, dateRow.withTime)
                        }
                        ToolButton {
                            objectName: "clearButton"
                            visible: dateRow.hasDate
                            Accessible.name: "Xóa"
                            onClicked: section.model.clearOption(row.key)
                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                name: "xmark.circle.fill"
                                color: Theme.secondaryLabel
                            }
                        }
                    }
                }
            }
        }
    }
    Label {
        objectName: "optionsFooter"
        visible: section.typed && section.anyRequired
        text: "Mục có dấu * là bắt buộc."
        color: Theme.secondaryLabel
        font.pixelSize: 12
    }
}
