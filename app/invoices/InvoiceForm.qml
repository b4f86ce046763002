import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The invoice form over its sheet's view model: the made invoice, the catalogue loading, no MISA channel,
// or the form itself (error, channel, buyer, catalogue, lines, totals, submit). It shows what the model
// holds and starts the model's work; the model decides, and the sheet closes it.
Item {
    id: form
    objectName: "invoiceForm"

    required property InvoiceViewModel model

    // "Xong" of the result.
    signal closeRequested()

    readonly property string mode: model.hasResult ? "result"
        : (model.isLoading && model.channels.length === 0) ? "loading"
        : model.channels.length === 0 ? "noChannel" : "form"
    readonly property color errorColor: "#ff3b30"
    readonly property color successColor: "#34c759"

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 10
    }

    Item {
        objectName: "resultPanel"
        anchors.fill: parent
        visible: form.mode === "result"
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 440)
            spacing: 4
            SymbolIcon {
                name: "checkmark.seal.fill"
                color: form.successColor
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.bottomMargin: 6
            }
            Label {
                objectName: "resultTitle"
                text: form.model.result.duplicate ? "Hóa đơn này đã được tạo trước đó" : "Đã tạo hóa đơn nháp trên MISA"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: form.successColor
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
                Layout.bottomMargin: 6
            }
            Label {
                objectName: "resultTotal"
                visible: form.model.result.hasTotal
                text: "Tổng thanh toán " + form.model.money(form.model.result.total)
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Label {
                objectName: "resultReference"
                visible: form.model.result.hasRefId
                text: "Mã tham chiếu: " + form.model.result.refId
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.secondaryLabel
                font.pixelSize: 12
                Layout.fillWidth: true
            }
            Label {
                text: "Vào MISA meInvoice để kiểm tra, phát hành hóa đơn."
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.secondaryLabel
                font.pixelSize: 13
                Layout.fillWidth: true
            }
            Button {
                objectName: "doneButton"
                text: "Xong"
                highlighted: true
                palette.button: Theme.blue
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                onClicked: form.closeRequested()
            }
        }
    }

    ColumnLayout {
        objectName: "loadingPanel"
        anchors.centerIn: parent
        visible: form.mode === "loading"
        spacing: 12
        BusyIndicator {
            running: form.mode === "loading"
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: "Đang tải danh mục MISA…"
            color: Theme.secondaryLabel
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: "Lần đầu có thể mất tới 1 phút."
            color: Theme.secondaryLabel
            font.pixelSize: 12
            Layout.alignment: Qt.AlignHCenter
        }
    }

    ColumnLayout {
        objectName: "noChannelPanel"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        visible: form.mode === "noChannel"
        spacing: 8
        SymbolIcon {
            name: "doc.text"
            color: Theme.secondaryLabel
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
        }
        Label {
            text: "Chưa có kênh MISA"
            font.pixelSize: 20
            font.bold: true
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "noChannelText"
            text: form.model.errorMessage !== "" ? form.model.errorMessage : "Kết nối MISA trong mục Tích hợp trên bản web."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.secondaryLabel
            Layout.fillWidth: true
        }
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

                SectionHeader {
                    visible: form.model.channels.length >= 2
                    text: "Kênh MISA"
                }
                RowLayout {
                    visible: form.model.channels.length >= 2
                    Layout.fillWidth: true
                    Label { text: "Kênh" }
                    ComboBox {
                        id: channelPicker
                        objectName: "channelPicker"
                        Layout.fillWidth: true
                        model: form.model.channels
                        textRole: "name"
                        valueRole: "id"
                        currentIndex: indexOfValue(form.model.channelId)
                        onActivated: form.model.channelId = currentValue
                        // The style's own arrow is a picture that Qt 6.4 never releases; a drawn symbol takes
                        // its place.
                        indicator: SymbolIcon {
                            x: channelPicker.width - width - 8
                            y: (channelPicker.height - height) / 2
                            width: 12
                            height: 12
                            name: "chevron.down"
                            color: Theme.secondaryLabel
                        }
                        // Channel names are shown as they come, never as markup.
                        delegate: ItemDelegate {
                            id: channelRow
                            required property misaChannel modelData
                            required property int index
                            width: channelPicker.width
                            highlighted: channelPicker.highlightedIndex === index
                            contentItem: Label {
                                text: channelRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                            }
                        }
                    }
                }

                SectionHeader { text: "Người mua" }
                InvoiceBuyerSection {
                    model: form.model
                    Layout.fillWidth: true
                }

                SectionHeader { text: "Hàng hóa" }
                InvoiceCatalogueSection {
                    model: form.model
                    Layout.fillWidth: true
                }

                SectionHeader {
                    objectName: "linesHeader"
                    text: "Dòng hóa đơn (" + form.model.lineCount + ")"
                }
                InvoiceLinesSection {
                    model: form.model
                    Layout.fillWidth: true
                }

                SectionHeader { text: "Tổng cộng" }
                InvoiceTotalsSection {
                    model: form.model
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "submitButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    enabled: form.model.canSubmit
                    onClicked: form.model.startSubmit()
                    contentItem: Item {
                        implicitHeight: 24
                        BusyIndicator {
                            objectName: "submitSpinner"
                            anchors.centerIn: parent
                            visible: form.model.isSubmitting
                            running: visible
                            width: 22
                            height: 22
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: !form.model.isSubmitting
                            text: "Tạo hóa đơn nháp"
                            font.bold: true
                        }
                    }
                }
                Label {
                    objectName: "submitFooter"
                    text: form.model.blocker !== "" ? form.model.blocker : "Hóa đơn được tạo ở dạng nháp trên MISA meInvoice, chưa phát hành."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                    Layout.fillWidth: true
                }
            }
        }
    }
}
