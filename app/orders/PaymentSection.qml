import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// "Thanh toán": the order's payment code and its bank-transfer QR, which a member who may manage orders has
// the service make (again) and sends into the customer's chat. The work is the detail's payment model's;
// the QR and the order stay in step through the detail's state.
DetailSection {
    id: section

    required property OrderDetailController controller
    readonly property OrderPaymentViewModel model: controller.payment
    readonly property var info: controller.rows
    readonly property var qr: info.qr
    readonly property bool hasQR: model !== null && model.hasQR
    readonly property bool canManage: controller.canManage

    objectName: "paymentSection"
    title: "Thanh toán"

    ValueRow {
        objectName: "paymentCode"
        visible: section.info.paymentCode !== ""
        title: "Mã thanh toán"
        value: section.info.paymentCode
        selectable: true
        monospaced: true
    }

    ColumnLayout {
        objectName: "qrBlock"
        visible: section.hasQR
        spacing: 8
        Layout.fillWidth: true

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 240
            Layout.maximumHeight: 340

            CachedImage {
                id: qrImage
                objectName: "qrImage"
                anchors.fill: parent
                fillMode: CachedImage.PreserveAspectFit
                source: section.hasQR && section.qr.urlValid === true ? section.qr.url : ""
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: section.hasQR && section.qr.urlValid === true && qrImage.phase === CachedImage.Empty
                visible: running
            }
            Label {
                objectName: "qrFailed"
                anchors.centerIn: parent
                visible: section.hasQR && (section.qr.urlValid !== true || qrImage.phase === CachedImage.Failure)
                text: "Không tải được ảnh QR"
                color: Theme.secondaryLabel
            }
        }
        Label {
            text: "Quét mã bằng ứng dụng ngân hàng"
            color: Theme.secondaryLabel
            font.pixelSize: 12
            Layout.alignment: Qt.AlignHCenter
        }
        ValueRow { title: "Ngân hàng"; value: section.qr.bankName ?? "" }
        ValueRow { objectName: "accountNo"; title: "Số tài khoản"; value: section.qr.accountNo ?? ""; selectable: true }
        ValueRow {
            objectName: "accountName"
            visible: (section.qr.accountName ?? "") !== ""
            title: "Chủ tài khoản"
            value: section.qr.accountName ?? ""
        }
        ValueRow { objectName: "qrAmount"; title: "Số tiền"; value: section.qr.amount ?? "" }
        ValueRow {
            objectName: "qrContent"
            title: "Nội dung"
            value: section.qr.content ?? ""
            selectable: true
            monospaced: true
        }
        ActionRow {
            objectName: "sendButton"
            visible: section.canManage && section.model !== null && section.model.canSend
            enabled: section.model !== null && !section.model.isSending
            text: section.model !== null && section.model.didSend ? "Đã gửi cho khách · gửi lại" : "Gửi cho khách"
            symbol: section.model !== null && section.model.didSend ? "checkmark.circle.fill" : "paperplane.fill"
            strong: true
            busy: section.model !== null && section.model.isSending
            onClicked: section.model.startSend()
        }
        Label {
            objectName: "noChat"
            visible: section.canManage && section.model !== null && !section.model.canSend
            text: "Khách hàng chưa có kênh chat để gửi mã QR"
            color: Theme.secondaryLabel
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        ActionRow {
            objectName: "regenerateButton"
            visible: section.canManage
            enabled: section.model !== null && !section.model.isGenerating && !section.model.isSending
            text: "Tạo lại mã QR"
            symbol: "arrow.clockwise"
            busy: section.model !== null && section.model.isGenerating
            onClicked: section.model.startGenerate()
        }
    }

    Button {
        objectName: "generateButton"
        visible: section.model !== null && !section.hasQR && section.canManage
        enabled: section.model !== null && !section.model.isGenerating
        highlighted: true
        text: section.model !== null && section.model.isGenerating ? "" : "Tạo mã QR thanh toán"
        font.bold: true
        Layout.fillWidth: true
        onClicked: section.model.startGenerate()
        BusyIndicator {
            anchors.centerIn: parent
            width: 22
            height: 22
            running: section.model !== null && section.model.isGenerating
            visible: running
        }
    }
    Label {
        objectName: "noQR"
        visible: section.model !== null && !section.hasQR && !section.canManage
        text: "Chưa có mã QR thanh toán"
        color: Theme.secondaryLabel
        font.pixelSize: 13
    }
    Label {
        objectName: "paymentError"
        visible: section.model !== null && section.model.errorMessage !== ""
        text: section.model !== null ? section.model.errorMessage : ""
        textFormat: Text.PlainText
        color: "#ff3b30"
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
