import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The order form over its sheet's view model: blocked, opening, the saved order's result, or the form
// itself (customer, type and options, products, cart, payment, submit) with its three pickers. It shows
// what the model holds and starts the model's work; the model decides, and the sheet closes it.
Item {
    id: form
    objectName: "orderForm"

    required property OrderViewModel model
    required property SearchAsYouType productSearch
    required property SearchAsYouType customerSearch
    // The chat message an AI draft reads; "" offers no draft.
    property string lastMessageId: ""

    // "Đóng" of the blocked panel and "Xong" of the result.
    signal closeRequested()

    readonly property string mode: model.editBlocked !== "" ? "blocked"
        : (model.isLoadingOrder || (model.isEditing && !model.hasEditing && !model.submission.hasCreated)) ? "opening"
        : model.submission.hasCreated ? "result" : "form"
    readonly property color errorColor: "#ff3b30"
    readonly property color warningColor: "#ff9500"
    readonly property color successColor: "#34c759"
    property var toppingTarget: null
    property int targetSerial: 0

    // A fresh topping picker for a cart line.
    function editToppings(productId, lineKey, selected) {
        toppingTarget = { id: ++targetSerial, product: model.productInfo(productId), lineId: lineKey, selected: selected }
    }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 10
    }

    OrderStatePanel {
        objectName: "blockedPanel"
        anchors.fill: parent
        visible: form.mode === "blocked"
        symbol: "lock.fill"
        tint: form.warningColor
        title: "Không thể chỉnh sửa"
        message: form.model.editBlocked
        buttonText: "Đóng"
        onButtonClicked: form.closeRequested()
    }

    Item {
        objectName: "openingPanel"
        anchors.fill: parent
        visible: form.mode === "opening"
        ColumnLayout {
            anchors.centerIn: parent
            spacing: 10
            BusyIndicator {
                running: form.mode === "opening"
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: "Đang mở đơn…"
                color: Theme.secondaryLabel
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }

    OrderStatePanel {
        objectName: "resultPanel"
        anchors.fill: parent
        visible: form.mode === "result"
        symbol: "checkmark.circle.fill"
        tint: form.successColor
        title: (form.model.isEditing ? "Đã cập nhật đơn " : "Đã tạo đơn ") + form.model.submission.createdOrderNumber
        message: form.model.submission.resultText
        warning: form.model.submission.messageWarning
        buttonText: "Xong"
        onButtonClicked: form.closeRequested()
    }

    Loader {
        objectName: "formLoader"
        anchors.fill: parent
        active: form.mode === "form"
        sourceComponent: Flickable {
            id: flick
            objectName: "formState"
            contentHeight: content.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // The workspace's order fields, each time the form state comes on screen.
            Component.onCompleted: form.model.startLoadOptionDefs()

            ColumnLayout {
                id: content
                x: 16
                y: 16
                width: flick.width - 32
                spacing: 8

                RowLayout {
                    objectName: "errorBanner"
                    visible: form.model.submission.errorMessage !== ""
                    spacing: 6
                    Layout.fillWidth: true
                    SymbolIcon {
                        name: "exclamationmark.triangle.fill"
                        color: form.errorColor
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                    }
                    Label {
                        objectName: "errorText"
                        text: form.model.submission.errorMessage
                        textFormat: Text.PlainText
                        color: form.errorColor
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }

                OrderCustomerSection {
                    visible: form.model.customer.picksCustomer
                    model: form.model
                    Layout.fillWidth: true
                    onPickRequested: customerPicker.open()
                }

                OrderOptionsSection {
                    model: form.model
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "addProductButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    highlighted: true
                    palette.button: Theme.blue
                    onClicked: productPicker.open()
                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        SymbolIcon {
                            name: "plus.circle.fill"
                            color: "white"
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                        }
                        Label { text: "Thêm sản phẩm"; color: "white"; font.weight: Font.DemiBold }
                        Item { Layout.fillWidth: true }
                    }
                }
                Button {
                    objectName: "aiDraftButton"
                    visible: form.lastMessageId !== ""
                    enabled: !form.model.isDrafting
                    flat: true
                    Layout.fillWidth: true
                    onClicked: form.model.startAIDraft(form.lastMessageId)
                    contentItem: RowLayout {
                        spacing: 6
                        SymbolIcon {
                            name: "sparkles"
                            color: Theme.blue
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                        }
                        Label { text: "AI gợi ý đơn từ hội thoại"; color: Theme.blue; Layout.fillWidth: true }
                        BusyIndicator {
                            objectName: "draftSpinner"
                            visible: form.model.isDrafting
                            running: visible
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                        }
                    }
                }

                SectionHeader {
                    objectName: "cartHeader"
                    text: "Giỏ hàng (" + form.model.cart.lines.count + ")"
                }
                Label {
                    objectName: "emptyCart"
                    visible: form.model.cart.lines.count === 0
                    text: "Chưa có sản phẩm"
                    color: Theme.secondaryLabel
                }
                Column {
                    id: cartRows
                    objectName: "cartRows"
                    Layout.fillWidth: true
                    spacing: 4
                    Repeater {
                        model: form.model.cart.lines
                        delegate: OrderCartRow {
                            width: cartRows.width
                            orderModel: form.model
                            onToppingsRequested: (productId, lineKey, selected) => form.editToppings(productId, lineKey, selected)
                        }
                    }
                }

                SectionHeader { text: "Thanh toán" }
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "Giảm giá"; Layout.fillWidth: true }
                    TextField {
                        id: discountField
                        objectName: "discountField"
                        placeholderText: "0"
                        horizontalAlignment: TextInput.AlignRight
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Layout.preferredWidth: 140
                        Component.onCompleted: text = form.model.cart.discountText
                        onTextEdited: form.model.setDiscountText(text)
                        // The number in the member's format once typed; text that is no number stays to be
                        // mended.
                        onEditingFinished: if (form.model.cart.discountReadable) text = form.model.cart.discountText
                    }
                    Label { text: "₫"; color: Theme.secondaryLabel }
                }
                Label {
                    objectName: "discountProblem"
                    visible: text !== ""
                    text: form.model.cart.discountProblem
                    color: "#ff3b30"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                }
                TextArea {
                    objectName: "noteField"
                    Layout.fillWidth: true
                    Layout.maximumHeight: font.pixelSize * 3 * 1.4 + 16
                    placeholderText: "Ghi chú cho đơn"
                    wrapMode: TextEdit.Wrap
                    background: Rectangle { color: "white"; border.color: "#c6c6c8"; radius: 3 }
                    text: form.model.cart.note
                    onTextChanged: if (text !== form.model.cart.note) form.model.cart.note = text
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "Tổng cộng"; font.bold: true; Layout.fillWidth: true }
                    Label {
                        objectName: "totalLabel"
                        text: form.model.money(form.model.cart.total)
                        font.bold: true
                        color: Theme.blue
                    }
                }

                Button {
                    objectName: "submitButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    enabled: form.model.submission.canSubmit
                    onClicked: form.model.startSubmit()
                    contentItem: Item {
                        implicitHeight: 24
                        BusyIndicator {
                            objectName: "submitSpinner"
                            anchors.centerIn: parent
                            visible: form.model.submission.isSubmitting
                            running: visible
                            width: 22
                            height: 22
                        }
                        Label {
                            objectName: "submitLabel"
                            anchors.centerIn: parent
                            visible: !form.model.submission.isSubmitting
                            text: form.model.isEditing ? "Lưu thay đổi" : "Tạo đơn"
                            font.bold: true
                        }
                    }
                }
            }
        }
    }

    ProductPickerSheet {
        id: productPicker
        model: form.model
        search: form.productSearch
    }
    CustomerPickerSheet {
        id: customerPicker
        model: form.model
        search: form.customerSearch
    }
    Loader {
        objectName: "toppingLoader"
        active: form.toppingTarget !== null
        sourceComponent: ToppingPicker {
            target: form.toppingTarget
            model: form.model
            Component.onCompleted: open()
            onDone: ids => form.model.changeLineToppings(target.lineId, ids)
            // Not inside the picker's own signal, since the Loader destroys it. (Qt 6.4's tooling cannot tell that
            // Qt.callLater is a method.)
            onClosed: Qt.callLater(() => { form.toppingTarget = null }) // qmllint disable type
        }
    }
}
