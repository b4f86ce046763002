import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// "Máy in", pushed on the profile's stack: the workspace's printers (add, edit, swipe to delete after asking,
// test page), printing from the web, automatic printing, the receipt's content, hidden prices and the shop's
// details.
// There is no "Lưu": every control writes straight into the printer store, which saves at once.
Page {
    id: root
    objectName: "printersView"
    title: "Máy in"

    readonly property alias settings: settings
    readonly property alias editSheet: editSheet
    readonly property alias alert: alert
    readonly property alias deleteDialog: deleteDialog

    // A click deletes too easily on a desktop: every deletion asks first. From the sheet, a confirmed one
    // closes it; a cancelled one leaves it open with its edits.
    function askDelete(printerId, name, fromSheet) {
        deleteDialog.printerId = printerId
        deleteDialog.printerName = name
        deleteDialog.fromSheet = fromSheet
        deleteDialog.open()
    }

    background: Rectangle { color: Theme.chatOther }
    header: BackBar { page: root }

    PrinterSettings {
        id: settings
        onMessageChanged: if (message !== "") alert.open()
    }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 16
        Layout.fillWidth: true
    }
    component SectionFooter: Label {
        textFormat: Text.PlainText
        color: Theme.secondaryLabel
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: content
            x: 16
            width: parent.width - 32
            spacing: 6

            SectionHeader { text: "Máy in" }
            Label {
                objectName: "emptyPrinters"
                visible: !settings.hasPrinters
                text: "Chưa có máy in. Máy in và máy tính cần cùng mạng Wi-Fi."
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                model: settings.printers
                delegate: SwipeDelegate {
                    id: row
                    required property string printerId
                    required property string name
                    required property string line
                    required property bool isDefault
                    objectName: "printerRow-" + printerId
                    Layout.fillWidth: true
                    // A tap while "Xóa" shows only closes it.
                    onClicked: swipe.position === 0 ? editSheet.present(settings.printer(printerId), false)
                                                    : swipe.close()

                    contentItem: RowLayout {
                        spacing: 8
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            RowLayout {
                                spacing: 6
                                Label { text: row.name; textFormat: Text.PlainText }
                                Label {
                                    objectName: "defaultBadge"
                                    visible: row.isDefault
                                    text: "Mặc định"
                                    color: "white"
                                    font.bold: true
                                    font.pixelSize: 11
                                    leftPadding: 6
                                    rightPadding: 6
                                    topPadding: 2
                                    bottomPadding: 2
                                    background: Rectangle { color: Theme.blue; radius: height / 2 }
                                }
                            }
                            Label {
                                objectName: "printerLine"
                                text: row.line
                                textFormat: Text.PlainText
                                color: Theme.secondaryLabel
                                font.pixelSize: 12
                            }
                        }
                        BusyIndicator {
                            objectName: "testSpinner"
                            visible: settings.testingId === row.printerId
                            running: visible
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        Button {
                            objectName: "testButton"
                            visible: settings.testingId !== row.printerId
                            enabled: settings.testingId === ""
                            text: "In thử"
                            onClicked: settings.test(row.printerId)
                        }
                    }
                    // "Xóa" behind the row.
                    swipe.right: Rectangle {
                        objectName: "deleteAction"
                        width: 88
                        height: row.height
                        anchors.right: parent.right
                        color: "#ff3b30"
                        Label {
                            anchors.centerIn: parent
                            text: "Xóa"
                            color: "white"
                            font.weight: Font.DemiBold
                        }
                        TapHandler {
                            onTapped: {
                                row.swipe.close()
                                root.askDelete(row.printerId, row.name, false)
                            }
                        }
                    }
                }
            }
            Button {
                objectName: "addPrinterButton"
                text: "Thêm máy in"
                flat: true
                onClicked: editSheet.present(settings.newPrinter(), true)
                contentItem: Row {
                    spacing: 6
                    SymbolIcon {
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus.circle.fill"
                        color: Theme.blue
                    }
                    Label {
                        text: "Thêm máy in"
                        color: Theme.blue
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            SectionFooter {
                text: "Hỗ trợ máy in nhiệt có cổng mạng: Epson TM, Xprinter, Rongta, Gprinter… (giao thức ESC/POS, cổng 9100). Nhấn giữ nút Feed khi bật máy để in phiếu tự kiểm tra có chứa địa chỉ IP."
            }

            SectionHeader { text: "In từ web" }
            Switch {
                objectName: "remoteSwitch"
                text: "Cho phép in"
                checked: settings.allowRemotePrint
                onToggled: settings.allowRemotePrint = checked
                Layout.fillWidth: true
            }
            SectionFooter { objectName: "remoteFooter"; text: settings.remoteFooter }

            SectionHeader { text: "Cách in" }
            Switch {
                objectName: "option-autoPrintOnPaid"
                text: "Tự in khi đơn đã thanh toán"
                checked: settings.autoPrintOnPaid
                onToggled: settings.autoPrintOnPaid = checked
                Layout.fillWidth: true
            }
            SectionFooter { objectName: "autoFooter"; text: settings.autoPrintFooter }

            SectionHeader { text: "Nội dung hóa đơn" }
            Repeater {
                model: [{ key: "hideHeader", label: "Không hiện tiêu đề cửa hàng" },
                        { key: "hideDiscount", label: "Không hiện giảm giá" },
                        { key: "orderNumberAtEnd", label: "In mã đơn ở cuối hóa đơn" },
                        { key: "printPaymentQr", label: "In mã QR thanh toán ở cuối hóa đơn" },
                        { key: "useOrderTime", label: "Giờ trên hóa đơn là giờ khách đặt đơn" }]
                delegate: Switch {
                    required property var modelData
                    objectName: "option-" + modelData.key
                    text: modelData.label
                    checked: settings.flags[modelData.key] === true
                    onToggled: settings.setOption(modelData.key, checked)
                    Layout.fillWidth: true
                }
            }
            SectionFooter {
                text: "Tắt «giờ khách đặt đơn» thì in giờ lúc bấm in. Mã QR chỉ in khi đơn đã tạo QR thanh toán (chi tiết đơn → Mã QR) và chưa thu tiền."
            }

            SectionHeader { text: "Không hiện giá hóa đơn cho" }
            Repeater {
                model: [{ key: "dine_in", label: "Đơn tại quán (tại bàn)" },
                        { key: "pickup", label: "Đơn đến lấy" },
                        { key: "delivery", label: "Đơn giao hàng" }]
                delegate: Switch {
                    required property var modelData
                    objectName: "kind-" + modelData.key
                    text: modelData.label
                    checked: settings.hiddenPriceKinds.indexOf(modelData.key) >= 0
                    onToggled: settings.setPriceHidden(modelData.key, checked)
                    Layout.fillWidth: true
                }
            }
            TextField {
                id: originsField
                objectName: "originsField"
                placeholderText: "Nguồn đến, cách nhau dấu phẩy (vd: grabfood, shopeefood)"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Layout.fillWidth: true
                // The text as typed while editing; the list's own form once editing ends.
                Component.onCompleted: text = settings.originsText
                onTextEdited: settings.originsText = text
                onEditingFinished: text = settings.originsText
            }
            SectionFooter {
                text: "Đơn thuộc loại hoặc nguồn đã chọn sẽ chỉ in tên món và số lượng, không in giá và tổng tiền."
            }

            SectionHeader { text: "Thông tin trên hóa đơn" }
            Switch {
                objectName: "useWorkspaceNameSwitch"
                text: "Dùng tên workspace nếu để trống tên cửa hàng"
                checked: settings.useWorkspaceName
                onToggled: settings.useWorkspaceName = checked
                Layout.fillWidth: true
            }
            Repeater {
                model: [{ key: "name", placeholder: "Tên cửa hàng" }, { key: "address", placeholder: "Địa chỉ" },
                        { key: "phone", placeholder: "Điện thoại" },
                        { key: "footer", placeholder: "Lời cảm ơn cuối hóa đơn" }]
                delegate: PlainTextField {
                    required property var modelData
                    objectName: "shop-" + modelData.key
                    placeholder: modelData.placeholder
                    inputMethodHints: modelData.key === "phone" ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
                    text: settings.shop[modelData.key]
                    onTextEdited: settings.setShopField(modelData.key, text)
                    Layout.fillWidth: true
                }
            }
            SectionFooter { objectName: "workspaceFooter"; text: settings.workspaceFooter }
        }
    }

    PrinterEditSheet {
        id: editSheet
        objectName: "printerEditSheet"
        parent: Overlay.overlay
        settings: settings
        onSaved: (printer, portText) => settings.save(printer, portText)
        onDeleted: printer => root.askDelete(printer.id, printer.name, true)
    }

    Dialog {
        id: deleteDialog
        objectName: "deletePrinterDialog"

        property string printerId
        property string printerName
        property bool fromSheet: false

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: SheetDim {}
        title: "Xóa máy in?"
        focus: true
        width: Math.min(root.width - 40, 360)

        Label {
            objectName: "deleteMessage"
            anchors.fill: parent
            text: "\u201C" + deleteDialog.printerName + "\u201D sẽ bị xóa khỏi danh sách máy in."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: ConfirmButtons {
            cancelName: "deleteCancel"
            actionName: "deleteConfirm"
            actionText: "Xóa"
            destructive: true
            onConfirmed: {
                const id = deleteDialog.printerId
                if (deleteDialog.fromSheet)
                    editSheet.close()
                deleteDialog.close()
                settings.removeById(id)
            }
        }
        onClosed: printerId = ""
    }

    Dialog {
        id: alert
        objectName: "printerAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: SheetDim {}
        title: "Máy in"
        standardButtons: Dialog.Close
        onClosed: settings.clearMessage()
        Label {
            objectName: "alertText"
            text: settings.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            width: Math.min(root.width - 80, 360)
        }
    }
}
