pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet through which a member hands one order to a courier: the channel, the recipient and the weight,
// then the carriers' prices, one picked and booked. Everything it decides comes from its view model, which
// the opener builds for each presentation and keeps: the buttons start the model's own work, so closing the
// sheet cancels nothing, and a booking that lands later still reaches the opener through the model's
// `shipped`. The sheet closes itself when a booking succeeds while it is open.
Popup {
    id: sheet
    objectName: "shipSheet"

    required property ShipOrderViewModel model
    readonly property color errorColor: "#ff3b30"

    modal: true

    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(parent ? parent.height - 32 : 640, 640)
    padding: 0

    onOpened: sheet.model.startPrefill()
    onClosed: sheet.model.stopPrefill()

    Connections {
        target: sheet.model
        function onShipped() { sheet.close() }
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    component SectionFooter: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 12
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 8
        textFormat: Text.PlainText
    }
    component WideButton: Button {
        id: wide
        property bool busy: false
        property string label: ""
        property string symbol: ""
        Layout.fillWidth: true
        contentItem: Item {
            implicitHeight: 24
            BusyIndicator {
                anchors.centerIn: parent
                visible: wide.busy
                running: wide.busy
                width: 22
                height: 22
            }
            Row {
                anchors.centerIn: parent
                visible: !wide.busy
                spacing: 6
                SymbolIcon {
                    visible: wide.symbol !== ""
                    name: wide.symbol
                    color: wide.enabled ? Theme.blue : Theme.secondaryLabel
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: wide.label
                    font.weight: Font.DemiBold
                    color: wide.enabled ? Theme.blue : Theme.secondaryLabel
                    textFormat: Text.PlainText
                }
            }
        }
    }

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
                    text: "Giao hàng"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Item { Layout.preferredWidth: 56 }
            }
        }

        Flickable {
            id: form
            objectName: "form"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: content.implicitHeight + 32
            clip: true

            ColumnLayout {
                id: content
                x: 16
                y: 16
                width: form.width - 32
                spacing: 8

                // --- Address stage ---
                SectionHeader {
                    objectName: "channelHeader"
                    visible: !sheet.model.hasQuotes && sheet.model.optionNames.length >= 2
                    text: "Kênh giao hàng"
                }
                // A positioner holds the repeated segments (see the README's Qt Quick pitfalls).
                Row {
                    objectName: "channelPicker"
                    visible: !sheet.model.hasQuotes && sheet.model.optionNames.length >= 2
                    spacing: 4
                    Accessible.name: "Kênh giao hàng"
                    Repeater {
                        model: sheet.model.optionNames
                        // Courier names come from the service: the segment draws them as plain text.
                        delegate: SegmentButton {
                            id: segment
                            required property string modelData
                            required property int index
                            objectName: "channel_" + index
                            text: modelData
                            checkable: true
                            checked: sheet.model.optionId === sheet.model.optionIds[index]
                            onClicked: sheet.model.optionId = sheet.model.optionIds[segment.index]
                        }
                    }
                }
                RowLayout {
                    objectName: "channelRow"
                    visible: !sheet.model.hasQuotes && sheet.model.optionNames.length === 1
                    Layout.fillWidth: true
                    Label { text: "Kênh giao hàng"; Layout.fillWidth: true }
                    Label {
                        objectName: "channelName"
                        text: sheet.model.optionNames.length === 1 ? sheet.model.optionNames[0] : ""
                        color: Theme.secondaryLabel
                        textFormat: Text.PlainText
                    }
                }

                SectionHeader { visible: !sheet.model.hasQuotes; text: "Giao tới" }
                TextArea {
                    objectName: "addressField"
                    visible: !sheet.model.hasQuotes
                    Layout.fillWidth: true
                    placeholderText: "Địa chỉ giao hàng"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    // A whole pixel: a half-pixel frame loses its bottom and right edges on a 1x screen.
                    background: Rectangle {
                        color: "white"
                        radius: 2
                        border.color: Theme.secondaryLabel
                        border.width: 1
                    }
                    text: sheet.model.address
                    // Two to four lines, growing with the text.
                    Layout.preferredHeight: Math.min(Math.max(contentHeight, 2 * font.pixelSize * 1.4),
                                                     4 * font.pixelSize * 1.4) + topPadding + bottomPadding
                    onTextChanged: if (sheet.model.address !== text) sheet.model.address = text
                }
                TextField {
                    objectName: "nameField"
                    visible: !sheet.model.hasQuotes
                    Layout.fillWidth: true
                    placeholderText: "Người nhận"
                    text: sheet.model.name
                    onTextEdited: sheet.model.name = text
                }
                TextField {
                    objectName: "phoneField"
                    visible: !sheet.model.hasQuotes
                    Layout.fillWidth: true
                    placeholderText: "Số điện thoại"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: sheet.model.phone
                    onTextEdited: sheet.model.phone = text
                }
                TextField {
                    objectName: "weightField"
                    visible: !sheet.model.hasQuotes
                    Layout.fillWidth: true
                    placeholderText: "Khối lượng (kg, không bắt buộc)"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: sheet.model.weight
                    onTextEdited: sheet.model.weight = text
                }

                WideButton {
                    objectName: "quoteButton"
                    visible: !sheet.model.hasQuotes
                    enabled: sheet.model.canQuote
                    busy: sheet.model.isBusy
                    label: "Lấy danh sách giá"
                    onClicked: sheet.model.startLoadQuotes()
                }
                SectionFooter {
                    objectName: "quoteFooter"
                    visible: !sheet.model.hasQuotes
                    text: "Danh sách giá lấy từ "
                          + (sheet.model.providerName !== "" ? sheet.model.providerName : "đơn vị giao hàng đã cài đặt")
                          + " (nhiều hãng/dịch vụ). Bạn chọn một lựa chọn rồi bấm Giao hàng."
                }

                // --- Quote stage ---
                SectionHeader { visible: sheet.model.hasQuotes; text: "Chọn đơn vị giao hàng" }
                Column {
                    objectName: "quoteList"
                    visible: sheet.model.hasQuotes
                    Layout.fillWidth: true
                    spacing: 4
                    Repeater {
                        model: sheet.model.quotes
                        delegate: AbstractButton {
                            id: row
                            required property string quoteId
                            required property string carrier
                            required property string service
                            required property string eta
                            required property string feeText
                            required property int index
                            readonly property bool picked: quoteId === sheet.model.pickedId
                            objectName: "quote_" + index
                            width: content.width
                            implicitHeight: rowContent.implicitHeight + 16
                            onClicked: sheet.model.pickedId = row.quoteId
                            contentItem: Item {}
                            // Placed by hand: a wrapping column beside fixed pieces.
                            Item {
                                id: rowContent
                                anchors.fill: parent
                                anchors.topMargin: 8
                                anchors.bottomMargin: 8
                                implicitHeight: Math.max(texts.implicitHeight, 20)
                                SymbolIcon {
                                    objectName: "mark"
                                    name: row.picked ? "largecircle.fill.circle" : "circle"
                                    color: row.picked ? Theme.blue : Theme.secondaryLabel
                                    width: 20
                                    height: 20
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Column {
                                    id: texts
                                    x: 32
                                    width: parent.width - x - fee.implicitWidth - 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2
                                    Label {
                                        objectName: "quoteTitle"
                                        width: parent.width
                                        text: row.service === "" ? row.carrier : row.carrier + " · " + row.service
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WordWrap
                                    }
                                    Label {
                                        objectName: "quoteEta"
                                        visible: row.eta !== ""
                                        width: parent.width
                                        text: "⏱ " + row.eta
                                        font.pixelSize: 12
                                        color: Theme.secondaryLabel
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WordWrap
                                    }
                                }
                                Label {
                                    id: fee
                                    objectName: "quoteFee"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.feeText
                                    font.weight: Font.DemiBold
                                    color: Theme.blue
                                }
                            }
                        }
                    }
                }
                WideButton {
                    objectName: "shipButton"
                    visible: sheet.model.hasQuotes
                    enabled: sheet.model.canShip
                    busy: sheet.model.isBusy
                    label: "Giao hàng"
                    symbol: "shippingbox.fill"
                    onClicked: sheet.model.startShip()
                }
                Button {
                    objectName: "resetButton"
                    visible: sheet.model.hasQuotes
                    flat: true
                    text: "Đổi địa chỉ / lấy lại giá"
                    enabled: !sheet.model.isBusy
                    onClicked: sheet.model.resetQuotes()
                }
                SectionFooter {
                    objectName: "addressFooter"
                    visible: sheet.model.hasQuotes
                    text: "Giao tới: " + sheet.model.address
                }

                // --- Both stages ---
                Label {
                    objectName: "errorText"
                    visible: sheet.model.errorMessage !== ""
                    text: sheet.model.errorMessage
                    color: sheet.errorColor
                    font.pixelSize: 12
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
        }
    }
}
