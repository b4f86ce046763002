pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The invoice lines: the unit price typed in the member's number format (one above the highest price says so
// under it), the quantity stepped from 0 to 9999 (stepping 1 down removes the line), the delete button, and
// the warning while the lines mix VAT rates.
ColumnLayout {
    id: section
    objectName: "linesSection"

    required property InvoiceViewModel model

    spacing: 6

    Label {
        objectName: "noLines"
        visible: section.model.lineCount === 0
        text: "Chưa chọn hàng hóa"
        color: Theme.secondaryLabel
    }

    Repeater {
        objectName: "lineRows"
        model: section.model.lines
        delegate: ColumnLayout {
            id: line
            required property string lineId
            required property string name
            required property double quantity
            required property double unitPrice
            required property double vatRate
            required property int index

            objectName: "line_" + index
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: line.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "lineVat"
                    text: "VAT " + section.model.vatRateText(line.vatRate) + "%"
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
                ToolButton {
                    objectName: "removeLine"
                    Accessible.name: "Xóa"
                    onClicked: section.model.remove(line.lineId)
                    contentItem: SymbolIcon {
                        name: "trash"
                        color: "#ff3b30"
                        implicitWidth: 16
                        implicitHeight: 16
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Đơn giá"
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
                TextField {
                    objectName: "priceField"
                    placeholderText: "0"
                    horizontalAlignment: TextInput.AlignRight
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    Layout.maximumWidth: 120
                    Layout.preferredWidth: 120
                    Component.onCompleted: text = section.model.priceText(line.unitPrice)
                    onTextEdited: section.model.setUnitPriceText(line.lineId, text)
                    onEditingFinished: text = section.model.priceText(line.unitPrice)
                }
                Item { Layout.fillWidth: true }
                SpinBox {
                    objectName: "quantityBox"
                    from: 0
                    to: 9999
                    value: line.quantity
                    textFromValue: (value, locale) => "SL " + Number(value).toLocaleString(locale, "f", 0)
                    onValueModified: section.model.setQuantity(line.lineId, value)
                }
            }
            Label {
                objectName: "priceProblem"
                readonly property string problem: section.model.unitPriceProblem(line.unitPrice)
                visible: problem !== ""
                text: problem
                color: "#ff3b30"
                font.pixelSize: 12
                Layout.fillWidth: true
            }
        }
    }

    RowLayout {
        objectName: "mixedVatWarning"
        visible: section.model.hasMixedVAT
        spacing: 6
        SymbolIcon {
            name: "exclamationmark.triangle.fill"
            color: "#ff9500"
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
        }
        Label {
            text: "Các dòng phải cùng thuế suất GTGT"
            color: "#ff9500"
            font.pixelSize: 12
        }
    }
}
