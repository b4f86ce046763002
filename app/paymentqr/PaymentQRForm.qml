import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The payment QR form over its sheet's view model: the error banner, the amount (picked orders or typed),
// the transfer content, the receiving account, the generate button and the generated QR with its sending;
// and the confirmation that deletes a saved account. A spinner covers the form until the first accounts
// or orders arrive. The form shows what the model holds and starts the model's work.
Item {
    id: form
    objectName: "paymentQRForm"

    required property PaymentQRViewModel model

    // A complete send: the sheet closes.
    signal closeRequested()

    // The saved account waiting for the delete confirmation ({id, title}), or null.
    property var deleting: null
    readonly property bool booting: model.isBooting && model.account.accounts.length === 0 && model.orderPick.orders.length === 0
    readonly property color errorColor: "#ff3b30"
    readonly property alias deleteDialog: deleteDialog

    function confirmDelete(account) {
        deleting = { id: account.id, title: account.title }
        deleteDialog.open()
    }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 10
    }

    Flickable {
        id: flick
        objectName: "formState"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 8

            RowLayout {
                objectName: "errorBanner"
                visible: form.model.errorMessage !== ""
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
                    text: form.model.errorMessage
                    textFormat: Text.PlainText
                    color: form.errorColor
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            SectionHeader { text: "1. Số tiền thu" }
            PaymentQRAmountSection {
                model: form.model
                Layout.fillWidth: true
            }

            SectionHeader { text: "2. Nội dung chuyển khoản" }
            PaymentQRContentSection {
                model: form.model
                Layout.fillWidth: true
            }
            Label {
                objectName: "contentProblem"
                visible: text !== ""
                text: form.model.contentProblem
                wrapMode: Text.Wrap
                color: "#ff9500"
                font.pixelSize: 12
                Layout.fillWidth: true
            }
            Label {
                text: "Không dấu, tối đa 50 ký tự. Để trống với đơn hàng sẽ tự ghi mã thanh toán (MVxxxxx)."
                wrapMode: Text.Wrap
                color: Theme.secondaryLabel
                font.pixelSize: 12
                Layout.fillWidth: true
            }

            SectionHeader { text: "3. Tài khoản nhận tiền" }
            PaymentQRAccountSection {
                model: form.model
                Layout.fillWidth: true
                onDeleteRequested: account => form.confirmDelete(account)
            }

            Button {
                objectName: "generateButton"
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                enabled: form.model.canGenerate
                highlighted: true
                palette.button: Theme.blue
                onClicked: form.model.startGenerate()
                contentItem: Item {
                    implicitHeight: 24
                    BusyIndicator {
                        objectName: "generateSpinner"
                        anchors.centerIn: parent
                        visible: form.model.isGenerating
                        running: visible
                        width: 22
                        height: 22
                    }
                    RowLayout {
                        anchors.centerIn: parent
                        visible: !form.model.isGenerating
                        spacing: 6
                        SymbolIcon {
                            name: "qrcode"
                            color: "white"
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                        }
                        Label { text: "Tạo mã QR"; color: "white"; font.weight: Font.DemiBold }
                    }
                }
            }

            SectionHeader {
                visible: form.model.hasResult
                text: "Kết quả"
            }
            Loader {
                objectName: "resultLoader"
                active: form.model.hasResult
                visible: active
                Layout.fillWidth: true
                sourceComponent: PaymentQRResultSection {
                    model: form.model
                    onSent: form.closeRequested()
                }
            }
        }
    }

    Rectangle {
        objectName: "bootCover"
        anchors.fill: parent
        visible: form.booting
        color: Qt.rgba(1, 1, 1, 0.6)
        BusyIndicator {
            objectName: "bootSpinner"
            anchors.centerIn: parent
            running: form.booting
        }
        // The form under the spinner is not for use yet.
        MouseArea { anchors.fill: parent }
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: Overlay.overlay
        anchors.centerIn: Overlay.overlay
        modal: true
        Overlay.modal: SheetDim {}
        title: "Xóa tài khoản đã lưu?"
        // Closing for any reason leaves nothing staged.
        onClosed: form.deleting = null

        // A row rather than a button box: the confirm button's text is only known once the dialog opens, and
        // Qt 6.4's box keeps the slots it gave the buttons before, so the cancel button would cover it.
        footer: Pane {
            RowLayout {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "cancelDelete"
                    text: "Hủy"
                    onClicked: deleteDialog.close()
                }
                Button {
                    id: confirmButton
                    objectName: "confirmDelete"
                    text: "Xóa " + (form.deleting ? form.deleting.title : "")
                    contentItem: Label {
                        text: confirmButton.text
                        textFormat: Text.PlainText
                        color: "#ff3b30"
                        horizontalAlignment: Text.AlignHCenter
                    }
                    onClicked: {
                        if (form.deleting)
                            form.model.startRemove(form.deleting.id)
                        deleteDialog.close()
                    }
                }
            }
        }
    }
}
