import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The generated QR: the service's picture (never drawn here), the transfer details, and its sending into
// the chat, the image first and then, with the switch on, the transfer text. `sent` says both went out.
ColumnLayout {
    id: section
    objectName: "resultSection"

    required property PaymentQRViewModel model
    readonly property paymentQRResultCard qr: model.sending.result
    // A send started from here that has not ended yet.
    property bool awaitingSend: false

    signal sent()

    spacing: 6

    Connections {
        target: section.model
        function onIsSendingChanged() {
            if (section.model.sending.isSending || !section.awaitingSend)
                return
            section.awaitingSend = false
            if (section.model.sending.didSend && section.model.errorMessage === "")
                section.sent()
        }
    }

    Item {
        objectName: "qrArea"
        Layout.fillWidth: true
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        Layout.minimumHeight: 240
        Layout.maximumHeight: 340
        Layout.preferredHeight: Math.min(340, Math.max(240, width))
        CachedImage {
            id: qrImage
            objectName: "qrImage"
            anchors.fill: parent
            fillMode: CachedImage.PreserveAspectFit
            source: section.qr.urlValid === true ? section.qr.url : ""
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: section.qr.urlValid === true && qrImage.phase === CachedImage.Empty
            visible: running
        }
        RowLayout {
            objectName: "qrFailed"
            anchors.centerIn: parent
            visible: section.qr.urlValid !== true || qrImage.phase === CachedImage.Failure
            spacing: 6
            SymbolIcon {
                name: "exclamationmark.triangle"
                color: Theme.secondaryLabel
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }
            Label { text: "Không tải được ảnh QR"; color: Theme.secondaryLabel }
        }
    }
    ValueRow { title: "Ngân hàng"; value: section.qr.bankName ?? "" }
    ValueRow { objectName: "accountNo"; title: "Số tài khoản"; value: section.qr.accountNo ?? ""; selectable: true }
    ValueRow {
        objectName: "accountName"
        visible: (section.qr.accountName ?? "") !== ""
        title: "Chủ tài khoản"
        value: section.qr.accountName ?? ""
    }
    ValueRow {
        objectName: "qrAmount"
        visible: section.qr.hasAmount === true
        title: "Số tiền"
        value: section.qr.amount ?? ""
    }
    ValueRow {
        objectName: "qrContent"
        visible: (section.qr.content ?? "") !== ""
        title: "Nội dung"
        value: section.qr.content ?? ""
        selectable: true
        monospaced: true
    }
    Switch {
        objectName: "sendTextSwitch"
        text: "Gửi kèm tin nhắn thông tin chuyển khoản"
        checked: section.model.sending.sendText
        onToggled: section.model.sending.sendText = checked
    }
    Button {
        objectName: "sendButton"
        Layout.fillWidth: true
        enabled: section.model.sending.canSend
        onClicked: {
            section.awaitingSend = true
            section.model.startSend()
        }
        contentItem: Item {
            implicitHeight: 24
            BusyIndicator {
                objectName: "sendSpinner"
                anchors.centerIn: parent
                visible: section.model.sending.isSending
                running: visible
                width: 22
                height: 22
            }
            RowLayout {
                anchors.centerIn: parent
                visible: !section.model.sending.isSending
                spacing: 6
                SymbolIcon {
                    name: "paperplane.fill"
                    color: Theme.blue
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                Label {
                    objectName: "sendLabel"
                    text: section.model.sending.didSend ? "Gửi lại vào chat" : "Gửi vào chat"
                    color: Theme.blue
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
