import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The amount of goods, the VAT and the total to pay, as the model computes them from the lines.
ColumnLayout {
    id: section
    objectName: "totalsSection"

    required property InvoiceViewModel model

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Label { text: "Tiền hàng"; Layout.fillWidth: true }
        Label { objectName: "saleTotal"; text: section.model.money(section.model.totals.sale) }
    }
    RowLayout {
        Layout.fillWidth: true
        Label { text: "Thuế GTGT"; Layout.fillWidth: true }
        Label { objectName: "vatTotal"; text: section.model.money(section.model.totals.vat) }
    }
    RowLayout {
        Layout.fillWidth: true
        Label { text: "Tổng thanh toán"; font.bold: true; font.pixelSize: 17; Layout.fillWidth: true }
        Label {
            objectName: "grandTotal"
            text: section.model.money(section.model.totals.total)
            font.bold: true
            font.pixelSize: 17
            color: Theme.blue
        }
    }
}
