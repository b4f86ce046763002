import QtQuick
import QtQuick.Controls
import Marovelle

// The customer chat's parts of its message rows (MessageRow), made once per chat list and shared by all its
// rows: the bodies that are no text (picture, link, call, bank transfer), the edit-order button and the
// footers' items (the retry of a failed message, the spinner of one on its way beside the run's time). The row
// draws the quote, the reactions, the time and the delivery text.
BubbleParts {
    id: parts

    function attachment(name: string): Component {
        return name === "picture" ? parts.picture : name === "link" ? parts.link : name === "call" ? parts.call
             : name === "bank" ? parts.bank : null
    }
    function footer(name: string): Component {
        return name === "retry" ? parts.retryFooter : name === "pending" ? parts.smallBusy : null
    }

    // The quote and the reactions hanging below the bubble's corner are drawn by the row.
    quoteDrawn: true
    reactionsDrawn: true

    readonly property Component picture: Component {
        Item {
            id: pictureBody
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "picture"
            implicitWidth: picture.phase === CachedImage.Success
                           ? Math.min(240, picture.sourceSize.width * Math.min(1, 320 / Math.max(1, picture.sourceSize.height)))
                           : picture.phase === CachedImage.Failure ? failure.implicitWidth + 40 : 160
            implicitHeight: picture.phase === CachedImage.Success
                            ? implicitWidth * picture.sourceSize.height / Math.max(1, picture.sourceSize.width)
                            : picture.phase === CachedImage.Failure ? failure.implicitHeight + 40 : 120
            CachedImage {
                id: picture
                anchors.fill: parent
                // Never drawn larger than 240 × 320: decoded at that, not at the photo's full size.
                fitSize: Qt.size(240, 320)
                source: pictureBody.bubble?.message?.mediaUrl ?? ""
                fillMode: CachedImage.PreserveAspectFit
            }
            Loader {
                anchors.centerIn: parent
                active: picture.phase === CachedImage.Empty
                sourceComponent: parts.busy
            }
            Loader {
                id: failure
                anchors.centerIn: parent
                readonly property var bubble: pictureBody.bubble
                active: picture.phase === CachedImage.Failure
                sourceComponent: parts.pictureFailure
            }
            TapHandler {
                onTapped: pictureBody.bubble.imageTapped(pictureBody.bubble?.message?.mediaUrl)
            }
        }
    }
    readonly property Component pictureFailure: Component {
        Row {
            id: failureRow
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            spacing: 4
            SymbolIcon { width: 16; height: 16; name: "photo.badge.exclamationmark"; color: failureRow.bubble.foreground }
            Label { text: "Không tải được ảnh"; font.pixelSize: 13; color: failureRow.bubble.foreground }
        }
    }
    readonly property Component busy: Component {
        BusyIndicator {
            running: true
        }
    }

    readonly property Component link: Component {
        Row {
            id: linkBody
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            spacing: 6
            SymbolIcon { width: 16; height: 16; name: linkBody.bubble?.message?.linkSymbol ?? ""; color: linkBody.bubble.foreground }
            Label {
                objectName: "linkLabel"
                width: Math.min(implicitWidth, linkBody.bubble.maxColumnWidth - 46)
                text: linkBody.bubble?.message?.bodyText ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.underline: true
                color: linkBody.bubble.foreground
                TapHandler {
                    // Only http and https get this far (the rules show anything else as text).
                    onTapped: Qt.openUrlExternally(linkBody.bubble?.message?.mediaUrl)
                }
            }
        }
    }

    readonly property Component call: Component {
        Row {
            id: callBody
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            spacing: 6
            SymbolIcon { width: 16; height: 16; name: "phone"; color: callBody.bubble.foreground }
            Label { text: callBody.bubble?.message?.bodyText ?? ""; textFormat: Text.PlainText; color: callBody.bubble.foreground }
        }
    }

    readonly property Component bank: Component {
        Column {
            id: bankBody
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            spacing: 2
            Row {
                spacing: 6
                SymbolIcon { width: 18; height: 18; name: "banknote"; color: bankBody.bubble.foreground }
                Label {
                    objectName: "bankAmount"
                    text: bankBody.bubble?.message?.bankAmountText ?? ""
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: bankBody.bubble.foreground
                }
            }
            Label {
                width: Math.min(implicitWidth, bankBody.bubble.maxColumnWidth - 24)
                text: bankBody.bubble?.message?.bodyText ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: bankBody.bubble.foreground
            }
        }
    }

    // The order number comes from the service: the plain button never reads it as markup.
    extra: Component {
        PlainButton {
            id: editOrder
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "editOrderButton"
            text: "Chỉnh sửa đơn " + (editOrder.bubble?.message?.orderNumber ?? "")
            font.pixelSize: 12
            font.weight: Font.DemiBold
            onClicked: editOrder.bubble.extraRequested()
        }
    }

    readonly property Component retryFooter: Component {
        AbstractButton {
            id: retry
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "retryButton"
            implicitWidth: contentItem.implicitWidth
            implicitHeight: contentItem.implicitHeight
            Accessible.name: "Gửi lỗi — chạm để gửi lại"
            onClicked: retry.bubble.retryRequested()
            contentItem: Row {
                spacing: 4
                SymbolIcon { width: 12; height: 12; name: "exclamationmark.circle.fill"; color: "red" }
                Label { text: "Gửi lỗi — chạm để gửi lại"; font.pixelSize: 11; color: "red" }
            }
        }
    }

    readonly property Component smallBusy: Component {
        BusyIndicator {
            running: true
            width: 12
            height: 12
        }
    }
}
