import QtQuick
import QtQuick.Controls
import Marovelle

// The internal chat's parts of its message rows (MessageRow), made once per chat list and shared by all its
// rows: the quote (a tap jumps to the quoted message when it names it), the pictures (one fitted, or a grid),
// the file link (http and https only), the deleted notice in its dashed outline, the reaction chips below the
// bubble (a tap reacts with that emoji, blue when the member is among them), and the rows that
// are no bubble: a system notice and a fired reminder's card. The message's texts are never interpreted.
BubbleParts {
    id: parts

    bodyFont: Qt.font({ pixelSize: 16 })
    inset: 8
    footerPixelSize: 10
    footerPadding: 6

    function attachment(name: string): Component {
        return name === "images" ? parts.images : name === "file" ? parts.file : name === "deleted" ? parts.deleted : null
    }
    function card(kind: string): Component {
        return kind === "system" ? parts.notice : kind === "reminder" ? parts.reminder : null
    }
    reactionsBelow: true

    // The quoted sender and the preview, a bar along its leading edge.
    quote: Component {
        Item {
            id: quote
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "quote"
            implicitWidth: Math.min(240, quote.bubble.maxColumnWidth - 24)
            width: implicitWidth
            implicitHeight: quoteLines.implicitHeight
            opacity: 0.85

            Rectangle {
                width: 2
                height: parent.height
                color: quote.bubble.mine ? Qt.rgba(1, 1, 1, 0.7) : Theme.blue
            }
            Column {
                id: quoteLines
                x: 8
                width: parent.width - 8
                Text {
                    objectName: "quoteName"
                    width: parent.width
                    text: quote.bubble.message?.quoteTitle ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: quote.bubble.foreground
                }
                Text {
                    objectName: "quotePreview"
                    width: parent.width
                    text: quote.bubble.message?.quoteText ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.italic: quote.bubble.message?.replyToDeleted ?? false
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: quote.bubble.foreground
                }
            }
            TapHandler {
                onTapped: {
                    const id = quote.bubble.message?.replyToId ?? ""
                    if (id !== "")
                        quote.bubble.jumpRequested(id)
                }
            }
        }
    }

    // One picture, fitted within 240 by 280 points; several, a grid exactly 240 points wide, 3 columns for 3
    // pictures and 2 for any other count.
    readonly property Component images: Component {
        Item {
            id: images
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            readonly property var urls: InternalChatPieces.validImageUrls(images.bubble.message?.imageUrls ?? [])
            implicitWidth: images.urls.length === 1 ? single.width : grid.width
            implicitHeight: images.urls.length === 1 ? single.height : grid.height

            Item {
                id: single
                objectName: "singleImage"
                readonly property real frameWidth: Math.min(240, images.bubble.maxColumnWidth - 24)
                readonly property var picture: singleImage.sourceSize
                readonly property real scale: picture.width > 0 && picture.height > 0
                                              ? Math.min(frameWidth / picture.width, 280 / picture.height) : 0
                visible: images.urls.length === 1
                width: singleImage.phase === CachedImage.Success ? picture.width * scale
                       : singleImage.phase === CachedImage.Failure ? failure.implicitWidth : 120
                height: singleImage.phase === CachedImage.Success ? picture.height * scale
                        : singleImage.phase === CachedImage.Failure ? failure.implicitHeight : 120

                CachedImage {
                    id: singleImage
                    width: single.width
                    height: single.height
                    // Never drawn larger than 240 × 280: decoded at that, not at the photo's full size.
                    fitSize: Qt.size(240, 280)
                    source: single.visible ? images.urls[0] : ""
                    fillMode: CachedImage.PreserveAspectCrop
                    cornerRadius: 12
                }
                BusyIndicator {
                    x: (single.width - width) / 2
                    y: (single.height - height) / 2
                    running: single.visible && singleImage.phase === CachedImage.Empty
                    visible: running
                }
                Row {
                    id: failure
                    objectName: "imageFailure"
                    visible: singleImage.phase === CachedImage.Failure
                    spacing: 4
                    SymbolIcon { width: 16; height: 16; name: "photo"; color: images.bubble.foreground }
                    Text { text: "Không tải được ảnh"; font.pixelSize: 16; color: images.bubble.foreground }
                }
                TapHandler {
                    onTapped: images.bubble.imageTapped(images.urls[0])
                }
            }

            Grid {
                id: grid
                objectName: "imageGrid"
                readonly property real cell: (240 - 3 * (columns - 1)) / columns
                visible: images.urls.length >= 2
                width: visible ? 240 : 0
                columns: images.urls.length === 3 ? 3 : 2
                spacing: 3

                Repeater {
                    model: grid.visible ? images.urls : []
                    Item {
                        id: cellItem
                        required property string modelData
                        required property int index
                        objectName: "gridCell" + index
                        width: grid.cell
                        height: grid.cell
                        Rectangle {
                            width: cellItem.width
                            height: cellItem.height
                            radius: 8
                            color: Qt.rgba(0.56, 0.56, 0.58, 0.15)
                            visible: cellImage.phase !== CachedImage.Success
                        }
                        CachedImage {
                            id: cellImage
                            objectName: "cellImage"
                            width: cellItem.width
                            height: cellItem.height
                            // Decoded to fit 240 × 240, never at the photo's full size: a cell is at most half
                            // of that, so the picture still covers its square when cropped (up to 2 : 1).
                            fitSize: Qt.size(240, 240)
                            source: cellItem.modelData
                            fillMode: CachedImage.PreserveAspectCrop
                            cornerRadius: 8
                        }
                        TapHandler {
                            onTapped: images.bubble.imageTapped(cellItem.modelData)
                        }
                    }
                }
            }
        }
    }

    // The file: a link (the row offers it for an http or https address only).
    readonly property Component file: Component {
        Row {
            id: fileLink
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "fileLink"
            spacing: 6
            SymbolIcon { width: 16; height: 16; name: "doc.fill"; color: fileLink.bubble.foreground }
            Text {
                objectName: "fileName"
                width: Math.min(implicitWidth, fileLink.bubble.maxColumnWidth - 24 - 22)
                text: fileLink.bubble.message?.fileName ?? "Tệp đính kèm"
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.underline: true
                wrapMode: Text.Wrap
                color: fileLink.bubble.foreground
                TapHandler {
                    onTapped: InternalChatPieces.openFile(fileLink.bubble.message?.mediaUrl ?? "")
                }
            }
        }
    }

    // Deleted: the notice alone in a dashed outline, the same on both sides.
    readonly property Component deleted: Component {
        Item {
            implicitWidth: deletedText.implicitWidth + 24
            implicitHeight: deletedText.implicitHeight + 16
            BubbleShape {
                objectName: "deletedOutline"
                width: parent.width
                height: parent.height
                corners: [18, 18, 18, 18]
                strokeColor: Qt.rgba(0.24, 0.24, 0.26, 0.6 * 0.4)
                strokeWidth: 1
                dash: 4
            }
            Text {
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

    // One chip per reaction in the message's order: the emoji and how many chose it.
    reactions: Component {
        Row {
            id: chips
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "reactionChips"
            leftPadding: 4
            rightPadding: 4
            spacing: 4

            Repeater {
                model: chips.bubble.message?.reactions ?? []
                AbstractButton {
                    id: chip
                    required property var modelData
                    required property int index
                    readonly property bool mine: chip.modelData.mine ?? false
                    objectName: "chip" + index
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    Accessible.name: chip.modelData.emoji + " " + chip.modelData.count + " người"
                    onClicked: chips.bubble.reacted(chip.modelData.emoji)

                    background: Rectangle {
                        objectName: "chipBackground"
                        radius: height / 2
                        color: chip.mine ? Qt.rgba(0, 0.518, 1, 0.18) : Qt.rgba(0.24, 0.24, 0.26, 0.6 * 0.14)
                        border.width: 1
                        border.color: chip.mine ? Theme.blue : "transparent"
                    }
                    contentItem: Row {
                        spacing: 3
                        // In the colour emoji font, a little larger than the text: a colour emoji draws smaller
                        // than letters of the same size.
                        Text {
                            objectName: "chipEmoji"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.emoji
                            textFormat: Text.PlainText
                            font.family: Theme.emojiFamily
                            font.pixelSize: 18
                        }
                        Text {
                            objectName: "chipCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: String(chip.modelData.count)
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: Theme.secondaryLabel
                        }
                    }
                }
            }
        }
    }

    readonly property Component notice: Component {
        Text {
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "systemNotice"
            leftPadding: 24
            rightPadding: 24
            topPadding: 6
            bottomPadding: 6
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: bubble.message?.content ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    // The card of a fired reminder, only on its row.
    readonly property Component reminder: Component {
        ReminderCard {
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "reminderCard"
            createdAt: bubble.message?.createdAt ?? new Date(NaN)
            content: bubble.message?.content ?? ""
            reminderTitle: bubble.message?.reminderTitle
            reminderDescription: bubble.message?.reminderDescription
            reminderRepeatText: bubble.message?.reminderRepeatText
            creator: bubble.message?.creator ?? ""
        }
    }
}
