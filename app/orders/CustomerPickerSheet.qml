import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Finds a customer of the workspace by name, phone or e-mail for an order from the orders screen, or turns
// the order form to a new customer. The search text and the results belong to the form's view model; a
// pick empties the text, "Đóng" and "Nhập khách hàng mới" keep it.
Popup {
    id: sheet
    objectName: "customerPicker"

    required property OrderViewModel model
    required property SearchAsYouType search

    parent: Overlay.overlay
    modal: true
    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: parent ? parent.height - 32 : 640
    padding: 0

    onOpened: sheet.search.update(sheet.model.customer.query)
    onClosed: sheet.search.stop()

    Connections {
        target: sheet.model
        function onCustomerQueryChanged() {
            if (sheet.opened)
                sheet.search.update(sheet.model.customer.query)
        }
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
                    text: "Chọn khách hàng"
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
            placeholderText: "Tìm tên, số điện thoại hoặc email"
            text: sheet.model.customer.query
            onTextEdited: sheet.model.customer.query = text
        }

        ListView {
            id: list
            objectName: "customerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sheet.model.customer.results
            header: Column {
                width: list.width
                Item {
                    objectName: "spinnerRow"
                    visible: sheet.model.customer.isSearching && list.count === 0
                    width: parent.width
                    height: 48
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                        width: 28
                        height: 28
                    }
                }
                ColumnLayout {
                    objectName: "emptyRow"
                    visible: !sheet.model.customer.isSearching && list.count === 0
                    x: 16
                    width: parent.width - 32
                    height: implicitHeight + 12
                    spacing: 8
                    Label {
                        objectName: "emptyLabel"
                        topPadding: 12
                        text: sheet.model.customer.query === "" ? "Chưa có khách hàng nào" : "Không tìm thấy khách hàng"
                        color: Theme.secondaryLabel
                    }
                    Button {
                        objectName: "newCustomerButton"
                        flat: true
                        text: "Nhập khách hàng mới"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        onClicked: {
                            sheet.model.customer.mode = OrderViewModel.New
                            sheet.close()
                        }
                    }
                }
            }
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "customer_" + index
                width: ListView.view.width
                onClicked: {
                    sheet.model.selectCustomerAt(index)
                    sheet.close()
                }
                contentItem: ColumnLayout {
                    spacing: 2
                    Label {
                        objectName: "nameLabel"
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "contactLabel"
                        visible: row.modelData.contactLine !== ""
                        text: row.modelData.contactLine
                        textFormat: Text.PlainText
                        color: Theme.secondaryLabel
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
