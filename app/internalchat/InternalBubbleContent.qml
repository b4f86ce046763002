import QtQuick
import QtQuick.Controls
import Marovelle

// The inside of one internal chat message's bubble: the reply quote, the images or the file link, and the
// text with its mentions highlighted, on the sender's fill; a deleted message is only an outlined notice.
// Shows no time, mark or sender name of its own (InternalBubble places it in the row). The message's texts
// are never interpreted: plain text, or rich text built from escaped text for the mentions.
//
// Properties:
//   chat, mine, myId, namesRevision   from the bubble (InternalBubble)
//   message         the message's roles (InternalMessageRowModel; absent values may be undefined)
//   maxWidth        the widest the bubble may be (the row's message column)
// Signals:
//   imageTapped(url)          an image was tapped: the screen shows it full window
//   jumpRequested(messageId)  the quote was tapped (only when it names its message)
Item {
    id: root

    property InternalChatViewModel chat
    property var message: ({})
    property bool mine
    property string myId
    property int namesRevision
    property real maxWidth: 560

    signal imageTapped(string url)
    signal jumpRequested(string messageId)

    readonly property bool isDeleted: root.message?.isDeleted ?? false
    readonly property string type: root.message?.type ?? "text"
    readonly property string text: root.message?.content ?? ""
    readonly property var urls: InternalChatPieces.validImageUrls(root.type === "image" ? (root.message?.imageUrls ?? []) : [])
    readonly property string link: InternalChatPieces.fileLink(root.message?.mediaUrl ?? "")
    readonly property string html: root.styled(root.text, root.message?.mentions, root.mine, root.myId)
    readonly property color foreground: root.mine ? "white" : "black"
    readonly property real innerMax: Math.max(0, root.maxWidth - 24)
    readonly property bool showsText: (root.type !== "image" && root.type !== "file") || root.text !== ""

    implicitWidth: root.isDeleted ? deleted.implicitWidth : Math.min(root.maxWidth, column.implicitWidth + 24)
    implicitHeight: root.isDeleted ? deleted.implicitHeight : column.implicitHeight + 16

    // Left without types on purpose: Qt 6.4's compiled form of this call drops the mentions list, the
    // interpreted one keeps it.
    function styled(text, mentions, mine, myId) {
        return InternalChatPieces.mentionHtml(text, mentions ?? [], mine, myId)
    }

    // Deleted: the notice alone in a dashed outline, the same on both sides. Made only for a deleted message.
    Loader {
        id: deleted
        width: root.width
        height: root.height
        active: root.isDeleted
        visible: active
        sourceComponent: Item {
            implicitWidth: deletedText.implicitWidth + 24
            implicitHeight: deletedText.implicitHeight + 16
            BubbleShape {
                objectName: "deletedOutline"
                anchors.fill: parent
                corners: [18, 18, 18, 18]
                strokeColor: Qt.rgba(0.24, 0.24, 0.26, 0.6 * 0.4)
                strokeWidth: 1
                dash: 4
            }
            Label {
                id: deletedText
                objectName: "deletedText"
                x: 12
                y: 8
                text: "Tin nhắn đã bị xóa"
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.italic: true
                color: Theme.secondaryLabel
            }
        }
    }

    Rectangle {
        objectName: "fill"
        visible: !root.isDeleted
        width: root.width
        height: root.height
        radius: 18
        color: root.mine ? Theme.chatMe : Theme.chatOther
    }

    Column {
        id: column
        visible: !root.isDeleted
        x: 12
        y: 8
        spacing: 6

        // The quote: the quoted sender and the preview, a bar along its leading edge; tapping jumps to it.
        Loader {
            active: !root.isDeleted && (root.message?.hasReply ?? false)
            visible: active
            sourceComponent: Item {
                id: quote
                objectName: "quote"
                width: Math.min(240, root.innerMax)
                height: quoteLines.implicitHeight
                opacity: 0.85

                Rectangle {
                    width: 2
                    height: parent.height
                    color: root.mine ? Qt.rgba(1, 1, 1, 0.7) : Theme.blue
                }
                Column {
                    id: quoteLines
                    x: 8
                    width: parent.width - 8
                    Label {
                        objectName: "quoteName"
                        width: parent.width
                        text: root.namesRevision >= 0 && root.chat ? root.chat.name(root.message?.replyToSenderId ?? "") : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        color: root.foreground
                    }
                    Label {
                        objectName: "quotePreview"
                        width: parent.width
                        text: root.message?.replyToDeleted ? "Tin nhắn đã bị xóa" : (root.message?.replyToPreview ?? "")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.italic: root.message?.replyToDeleted ?? false
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: root.foreground
                    }
                }
                TapHandler {
                    onTapped: {
                        const id = root.message?.replyToId ?? ""
                        if (id !== "")
                            root.jumpRequested(id)
                    }
                }
            }
        }

        // One picture, fitted within 240 by 280 points.
        Loader {
            active: !root.isDeleted && root.urls.length === 1
            visible: active
            sourceComponent: Item {
                id: single
                objectName: "singleImage"
                readonly property real frameWidth: Math.min(240, root.innerMax)
                readonly property var picture: singleImage.sourceSize
                readonly property real scale: picture.width > 0 && picture.height > 0
                                              ? Math.min(frameWidth / picture.width, 280 / picture.height) : 0
                width: singleImage.phase === CachedImage.Success ? picture.width * scale
                       : singleImage.phase === CachedImage.Failure ? failure.implicitWidth : 120
                height: singleImage.phase === CachedImage.Success ? picture.height * scale
                        : singleImage.phase === CachedImage.Failure ? failure.implicitHeight : 120

                CachedImage {
                    id: singleImage
                    anchors.fill: parent
                    // Never drawn larger than 240 × 280: decoded at that, not at the photo's full size.
                    fitSize: Qt.size(240, 280)
                    source: root.urls.length === 1 ? root.urls[0] : ""
                    fillMode: CachedImage.PreserveAspectCrop
                    cornerRadius: 12
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: single.visible && singleImage.phase === CachedImage.Empty
                    visible: running
                }
                Row {
                    id: failure
                    objectName: "imageFailure"
                    visible: singleImage.phase === CachedImage.Failure
                    spacing: 4
                    SymbolIcon { width: 16; height: 16; name: "photo"; color: root.foreground }
                    Label { text: "Không tải được ảnh"; font.pixelSize: 16; color: root.foreground }
                }
                TapHandler {
                    onTapped: root.imageTapped(root.urls[0])
                }
            }
        }

        // Several pictures: a grid exactly 240 points wide, 3 columns for 3 pictures and 2 for any other count.
        Loader {
            active: !root.isDeleted && root.urls.length >= 2
            visible: active
            sourceComponent: Grid {
                id: grid
                objectName: "imageGrid"
                readonly property int count: root.urls.length
                readonly property real cell: (240 - 3 * (columns - 1)) / columns
                width: 240
                columns: count === 3 ? 3 : 2
                spacing: 3

                Repeater {
                    model: root.urls
                    Item {
                        id: cellItem
                        required property string modelData
                        required property int index
                        objectName: "gridCell" + index
                        width: grid.cell
                        height: grid.cell
                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: Qt.rgba(0.56, 0.56, 0.58, 0.15)
                            visible: cellImage.phase !== CachedImage.Success
                        }
                        CachedImage {
                            id: cellImage
                            objectName: "cellImage"
                            anchors.fill: parent
                            // Decoded to fit 240 × 240, never at the photo's full size: a cell is at most half
                            // of that, so the picture still covers its square when cropped (up to 2 : 1).
                            fitSize: Qt.size(240, 240)
                            source: cellItem.modelData
                            fillMode: CachedImage.PreserveAspectCrop
                            cornerRadius: 8
                        }
                        TapHandler {
                            onTapped: root.imageTapped(cellItem.modelData)
                        }
                    }
                }
            }
        }

        // The file: a link for an http or https address only.
        Loader {
            active: !root.isDeleted && root.type === "file" && root.link !== ""
            visible: active
            sourceComponent: Row {
                objectName: "fileLink"
                spacing: 6
                SymbolIcon { width: 16; height: 16; name: "doc.fill"; color: root.foreground }
                Label {
                    objectName: "fileName"
                    width: Math.min(implicitWidth, root.innerMax - 22)
                    text: root.message?.fileName ?? "Tệp đính kèm"
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.underline: true
                    wrapMode: Text.Wrap
                    color: root.foreground
                    TapHandler {
                        onTapped: InternalChatPieces.openFile(root.link)
                    }
                }
            }
        }

        Label {
            id: body
            objectName: "bodyText"
            visible: root.showsText
            width: Math.min(implicitWidth, root.innerMax)
            text: root.html !== "" ? root.html : root.text
            textFormat: root.html !== "" ? Text.RichText : Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: root.foreground
        }
    }
}
