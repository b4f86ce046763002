import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One message of a customer chat: its side, the avatar and sender name of a run, the bubble with its
// corners and body, the quote, the reactions, the edit-order button, the footer and the context menu (right
// click or long press). What it shows comes decided from the chat's rows; every action leaves through a
// signal. Texts from the message are plain text.
Item {
    id: root

    property string messageId
    property bool isAgent
    property bool firstInRun: true
    property bool lastInRun: true
    property string statusText
    property string body: "text"
    property string bodyText
    property string content
    property string messageType: "text"
    property string mediaUrl
    property string linkSymbol
    property string bankAmountText
    property bool isBarePicture
    property bool showsSenderName
    property string senderName
    property bool hasQuote
    property string quoteTitle
    property string quoteText
    property string orderId
    property string orderNumber
    property var reactionTexts: []
    property string reactionsName
    property bool isPending
    property string footer: "none"
    property string timeText
    property var corners: [19, 19, 19, 19]
    // The left side's avatar; none for a group or when not given.
    property bool showsAvatar: false
    property string avatarName
    property string avatarUrl
    property bool canReply: false
    property bool canReact: false
    property bool canEditOrder: false

    // What the context menu offers, in its order.
    readonly property var menuActions: {
        const actions = []
        if (!isPending && canReply)
            actions.push("reply")
        if (!isPending && canReact)
            actions.push("react")
        if (messageType === "text")
            actions.push("copy")
        if (!isPending)
            actions.push("delete")
        return actions
    }
    readonly property var reactionEmoji: ["❤️", "👍", "😆", "😮", "😢", "😡"]
    readonly property real maxColumnWidth: Math.max(0, Math.min(560, width - 56 - 6 - (showsAvatar ? 34 : 0)))
    readonly property color foreground: isAgent ? "white" : "black"

    signal imageTapped(string address)
    signal retryRequested()
    signal deleteRequested()
    signal replyRequested()
    signal reacted(string emoji)
    signal editOrderRequested(string orderId)
    signal copyRequested()

    implicitHeight: line.implicitHeight + (firstInRun ? 6 : 0)

    function openMenu(x, y) {
        if (menuActions.length === 0)
            return
        const menu = menuComponent.createObject(root)
        menu.popup(root, x, y)
    }

    function act(action) {
        if (action === "reply")
            replyRequested()
        else if (action === "copy")
            copyRequested()
        else if (action === "delete")
            deleteRequested()
    }

    ContextMenuArea {
        anchors.fill: parent
        onRequested: (x, y) => root.openMenu(x, y)
    }

    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "messageMenu"
            onClosed: menu.destroy()
            Component.onCompleted: {
                for (const action of root.menuActions) {
                    if (action === "react")
                        menu.addMenu(reactMenu.createObject(menu))
                    else
                        menu.addItem(itemComponent.createObject(menu.contentItem, { choice: action }))
                }
            }
        }
    }
    Component {
        id: itemComponent
        MenuItem {
            property string choice
            text: choice === "reply" ? "Trả lời" : choice === "copy" ? "Sao chép" : "Xóa (chỉ phía bạn)"
            onTriggered: root.act(choice)
        }
    }
    Component {
        id: reactMenu
        Menu {
            title: "Thả cảm xúc"
            Repeater {
                model: root.reactionEmoji
                MenuItem {
                    required property string modelData
                    text: modelData
                    onTriggered: root.reacted(modelData)
                }
            }
        }
    }

    RowLayout {
        id: line
        y: root.firstInRun ? 6 : 0
        width: root.width
        spacing: 6
        layoutDirection: root.isAgent ? Qt.RightToLeft : Qt.LeftToRight

        Item {
            visible: root.showsAvatar && !root.isAgent
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignBottom
            AvatarView {
                visible: root.lastInRun
                name: root.avatarName
                url: root.avatarUrl
                size: 28
            }
        }

        ColumnLayout {
            id: column
            objectName: "bubbleColumn"
            Layout.alignment: Qt.AlignBottom
            Layout.maximumWidth: root.maxColumnWidth
            spacing: 2

            Label {
                objectName: "senderName"
                visible: root.showsSenderName
                Layout.leftMargin: 6
                text: root.senderName
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }

            Item {
                id: bubbleSlot
                Layout.alignment: root.isAgent ? Qt.AlignRight : Qt.AlignLeft
                implicitWidth: bubble.implicitWidth
                implicitHeight: bubble.implicitHeight + (root.reactionTexts.length > 0 ? 12 : 0)

                Item {
                    id: bubble
                    objectName: "bubble"
                    readonly property real inset: root.isBarePicture ? 0 : 10
                    readonly property real sideInset: root.isBarePicture ? 0 : 12
                    implicitWidth: Math.min(root.maxColumnWidth, bubbleContent.implicitWidth + 2 * sideInset)
                    implicitHeight: bubbleContent.implicitHeight + 2 * inset
                    width: implicitWidth
                    height: implicitHeight
                    opacity: root.isPending ? 0.6 : 1

                    BubbleShape {
                        anchors.fill: parent
                        corners: root.corners
                        color: root.isBarePicture ? "transparent" : root.isAgent ? Theme.chatMe : Theme.chatOther
                    }

                    ColumnLayout {
                        id: bubbleContent
                        x: bubble.sideInset
                        y: bubble.inset
                        width: bubble.width - 2 * bubble.sideInset
                        spacing: 6

                        Rectangle {
                            objectName: "quote"
                            visible: root.hasQuote
                            Layout.fillWidth: true
                            implicitWidth: quoteColumn.implicitWidth + 12
                            implicitHeight: quoteColumn.implicitHeight + 12
                            radius: 8
                            color: Qt.rgba(0, 0, 0, 0.12)
                            Column {
                                id: quoteColumn
                                x: 6
                                y: 6
                                width: parent.width - 12
                                spacing: 1
                                Label {
                                    width: parent.width
                                    text: root.quoteTitle
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.bold: true
                                    color: root.foreground
                                    elide: Text.ElideRight
                                }
                                Label {
                                    width: parent.width
                                    text: root.quoteText
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    maximumLineCount: 2
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideRight
                                    color: root.foreground
                                }
                            }
                        }

                        Loader {
                            id: bodyLoader
                            Layout.fillWidth: true
                            sourceComponent: root.body === "picture" ? pictureBody
                                           : root.body === "link" ? linkBody
                                           : root.body === "call" ? callBody
                                           : root.body === "bank" ? bankBody : textBody
                        }
                    }
                }

                Rectangle {
                    objectName: "reactions"
                    visible: root.reactionTexts.length > 0
                    // Hangs 12 points below the bubble's bottom corner.
                    y: bubble.height + 12 - height
                    x: root.isAgent ? 8 : bubble.width - width - 8
                    width: pills.implicitWidth + 12
                    height: pills.implicitHeight + 4
                    radius: height / 2
                    color: "white"
                    border.color: Qt.rgba(0, 0, 0, 0.18)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.reactionsName
                    Row {
                        id: pills
                        anchors.centerIn: parent
                        spacing: 3
                        Repeater {
                            model: root.reactionTexts
                            Label {
                                required property string modelData
                                text: modelData
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }

            Button {
                objectName: "editOrderButton"
                visible: root.isAgent && root.orderId !== "" && root.canEditOrder
                Layout.alignment: Qt.AlignRight
                text: "Chỉnh sửa đơn " + root.orderNumber
                font.pixelSize: 12
                font.weight: Font.DemiBold
                onClicked: root.editOrderRequested(root.orderId)
            }

            Loader {
                Layout.alignment: root.isAgent ? Qt.AlignRight : Qt.AlignLeft
                sourceComponent: root.footer === "retry" ? retryFooter : root.footer === "info" ? infoFooter : null
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 56
        }
    }

    Component {
        id: textBody
        Label {
            objectName: "bodyText"
            text: root.bodyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.foreground
            font: Theme.bodyFont
        }
    }
    Component {
        id: pictureBody
        Item {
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
                source: root.mediaUrl
                fillMode: CachedImage.PreserveAspectFit
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: picture.phase === CachedImage.Empty
                visible: running
            }
            Row {
                id: failure
                anchors.centerIn: parent
                visible: picture.phase === CachedImage.Failure
                spacing: 4
                SymbolIcon { width: 16; height: 16; name: "photo.badge.exclamationmark"; color: root.foreground }
                Label { text: "Không tải được ảnh"; font.pixelSize: 13; color: root.foreground }
            }
            TapHandler {
                onTapped: root.imageTapped(root.mediaUrl)
            }
        }
    }
    Component {
        id: linkBody
        Row {
            spacing: 6
            SymbolIcon { width: 16; height: 16; name: root.linkSymbol; color: root.foreground }
            Label {
                objectName: "linkLabel"
                width: Math.min(implicitWidth, root.maxColumnWidth - 46)
                text: root.bodyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.underline: true
                color: root.foreground
                TapHandler {
                    // Only http and https get this far (the rules show anything else as text).
                    onTapped: Qt.openUrlExternally(root.mediaUrl)
                }
            }
        }
    }
    Component {
        id: callBody
        Row {
            spacing: 6
            SymbolIcon { width: 16; height: 16; name: "phone"; color: root.foreground }
            Label { text: root.bodyText; textFormat: Text.PlainText; color: root.foreground }
        }
    }
    Component {
        id: bankBody
        Column {
            spacing: 2
            Row {
                spacing: 6
                SymbolIcon { width: 18; height: 18; name: "banknote"; color: root.foreground }
                Label {
                    objectName: "bankAmount"
                    text: root.bankAmountText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: root.foreground
                }
            }
            Label {
                width: Math.min(implicitWidth, root.maxColumnWidth - 24)
                text: root.bodyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: root.foreground
            }
        }
    }
    Component {
        id: retryFooter
        AbstractButton {
            objectName: "retryButton"
            implicitWidth: contentItem.implicitWidth
            implicitHeight: contentItem.implicitHeight
            Accessible.name: "Gửi lỗi — chạm để gửi lại"
            onClicked: root.retryRequested()
            contentItem: Row {
                spacing: 4
                SymbolIcon { width: 12; height: 12; name: "exclamationmark.circle.fill"; color: "red" }
                Label { text: "Gửi lỗi — chạm để gửi lại"; font.pixelSize: 11; color: "red" }
            }
        }
    }
    Component {
        id: infoFooter
        Row {
            objectName: "footerInfo"
            leftPadding: 4
            rightPadding: 4
            spacing: 4
            Label {
                visible: root.lastInRun
                text: root.timeText
                font.pixelSize: 11
                color: Theme.secondaryLabel
            }
            BusyIndicator {
                visible: root.isPending
                running: visible
                width: 12
                height: 12
            }
            Label {
                objectName: "statusLabel"
                visible: !root.isPending && root.statusText !== ""
                text: "· " + root.statusText
                font.pixelSize: 11
                color: Theme.secondaryLabel
            }
        }
    }
}
