pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Ticks any of one product's toppings and hands them over, in the product's own order, when confirmed.
// The target says which product, which cart line (none for a product being added) and what starts ticked;
// what the toppings do to the cart is the caller's `done`. The picker knows nothing of the cart.
Popup {
    id: picker
    objectName: "toppingPicker"

    // {product: {id, name, price, toppings: [{id, name, price}]}, lineId, selected: [topping ids]}
    required property var target
    // Formats the amounts.
    required property OrderViewModel model
    // The ids of the ticked toppings.
    property var picked: []

    readonly property var toppings: target && target.product && target.product.toppings ? target.product.toppings : []
    readonly property var chosen: toppings.filter(t => picked.indexOf(t.id) >= 0)
    readonly property real unit: (target && target.product ? target.product.price : 0)
                                 + chosen.reduce((sum, t) => sum + t.price, 0)
    readonly property string confirmLabel: (target && target.lineId ? "Lưu · " : "Thêm · ") + model.money(unit)

    // The chosen toppings' ids, before the picker closes itself; never on "Hủy".
    signal done(var toppingIds)

    parent: Overlay.overlay
    modal: true
    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    height: Math.min(parent ? parent.height - 48 : 520, 520)
    padding: 0

    Component.onCompleted: picked = target && target.selected ? target.selected.slice() : []

    function toggle(id) {
        const at = picked.indexOf(id)
        const next = picked.slice()
        if (at >= 0)
            next.splice(at, 1)
        else
            next.push(id)
        picked = next
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground; radius: 12 }
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "cancelButton"
                    text: "Hủy"
                    onClicked: picker.close()
                }
                Label {
                    text: picker.target && picker.target.product ? picker.target.product.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "confirmButton"
                    text: picker.confirmLabel
                    font.bold: true
                    onClicked: {
                        picker.done(picker.chosen.map(t => t.id))
                        picker.close()
                    }
                }
            }
        }

        Label {
            text: "Chọn món phụ (không bắt buộc)"
            color: Theme.secondaryLabel
            font.pixelSize: 13
            leftPadding: 16
            topPadding: 12
            bottomPadding: 4
            Layout.fillWidth: true
        }

        ListView {
            objectName: "toppingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: picker.toppings
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                readonly property bool ticked: picker.picked.indexOf(modelData.id) >= 0
                objectName: "topping_" + index
                width: ListView.view.width
                onClicked: picker.toggle(modelData.id)
                contentItem: RowLayout {
                    spacing: 10
                    SymbolIcon {
                        objectName: "mark"
                        name: row.ticked ? "checkmark.circle.fill" : "circle"
                        color: row.ticked ? Theme.blue : Theme.secondaryLabel
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                    Label {
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "priceLabel"
                        text: row.modelData.price > 0 ? "+" + picker.model.money(row.modelData.price) : "Miễn phí"
                        color: Theme.secondaryLabel
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
