import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Finds a product of the catalogue by name or code and puts one into the order form's cart: at once when
// it has no toppings, through the topping picker when it has. The search text and the results belong to
// the form's view model, so they survive the sheet; the sheet's search follows the text while it is open.
Popup {
    id: sheet
    objectName: "productPicker"

    required property OrderViewModel model
    required property SearchAsYouType search
    property var toppingTarget: null
    property int targetSerial: 0

    parent: Overlay.overlay
    modal: true
    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: parent ? parent.height - 32 : 640
    padding: 0

    onOpened: sheet.search.update(sheet.model.products.query)
    onClosed: sheet.search.stop()

    Connections {
        target: sheet.model
        function onSearchChanged() {
            if (sheet.opened)
                sheet.search.update(sheet.model.products.query)
        }
    }

    function pick(product) {
        if (product.hasToppings) {
            toppingTarget = { id: ++targetSerial, product: model.productInfo(product.id), lineId: "", selected: [] }
            return
        }
        model.addProduct(product.id, [])
        close()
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
                    objectName: "closeButton"
                    text: "Đóng"
                    onClicked: sheet.close()
                }
                Label {
                    text: "Thêm sản phẩm"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Item { Layout.preferredWidth: 56 }
            }
        }

        TextField {
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.margins: 12
            placeholderText: "Tìm theo tên hoặc mã"
            text: sheet.model.products.query
            onTextEdited: sheet.model.products.query = text
        }

        ListView {
            id: list
            objectName: "productList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sheet.model.products.results
            header: Column {
                width: list.width
                Item {
                    objectName: "spinnerRow"
                    visible: sheet.model.products.isSearching && list.count === 0
                    width: parent.width
                    height: 48
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                        width: 28
                        height: 28
                    }
                }
                Label {
                    objectName: "emptyRow"
                    visible: !sheet.model.products.isSearching && list.count === 0
                    width: parent.width
                    padding: 16
                    text: "Không có sản phẩm phù hợp"
                    color: Theme.secondaryLabel
                }
            }
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "product_" + index
                width: ListView.view.width
                onClicked: sheet.pick(modelData)
                contentItem: RowLayout {
                    spacing: 8
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            objectName: "nameLabel"
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "detailLabel"
                            text: row.modelData.detail
                            textFormat: Text.PlainText
                            color: Theme.secondaryLabel
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    Label {
                        text: sheet.model.money(row.modelData.price)
                        color: Theme.secondaryLabel
                        font.pixelSize: 14
                    }
                    SymbolIcon {
                        objectName: "trailingIcon"
                        name: row.modelData.hasToppings ? "chevron.right" : "plus.circle.fill"
                        color: row.modelData.hasToppings ? Theme.secondaryLabel : Theme.blue
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                }
            }
        }
    }

    // A fresh picker for every product tapped; confirming adds the product and closes both sheets.
    Loader {
        objectName: "toppingLoader"
        active: sheet.toppingTarget !== null
        sourceComponent: ToppingPicker {
            target: sheet.toppingTarget
            model: sheet.model
            Component.onCompleted: open()
            onDone: ids => {
                sheet.model.addProduct(target.product.id, ids)
                sheet.close()
            }
            // Not inside the picker's own signal, since the Loader destroys it. (Qt 6.4's tooling cannot tell that
            // Qt.callLater is a method.)
            onClosed: Qt.callLater(() => { sheet.toppingTarget = null }) // qmllint disable type
        }
    }
}
