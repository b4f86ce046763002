import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Marovelle

// The screen of one internal chat on the kit's chat screen: the bar with its title and the reminders and
// members buttons, the chat's composer, and over them the sheets, the file chooser and the "Có lỗi" alert. The
// composer's state (draft, mentions, focus, photos, file chooser) is the screen's own and is shared with the
// list and the composer.
ChatView {
    id: root

    property AppSession session
    property QtObject list
    property InternalChatsController opener
    property string chatId
    // On the compact stack the bar leads back to the list.
    property bool showsBack: false

    // View state besides the composer's and the picture on screen: the two sheets.
    property bool showMembers: false
    property bool showReminders: false

    readonly property InternalChatViewModel model: chatController.model
    // What the list's rows load when shown, made once for all of them.
    readonly property InternalBubbleParts bubbleParts: InternalBubbleParts {}

    signal backRequested()

    objectName: "internalChatView"
    controller: chatController
    composer: composerState
    headerLeftMargin: 4
    headerRightMargin: 4
    headerSpacing: 4

    InternalChatController {
        id: chatController
        session: root.session
        list: root.list
        opener: root.opener
        chatId: root.chatId
        windowVisibility: root.Window.window ? root.Window.window.visibility : Window.Windowed
        onCloseRequested: {
            if (root.opener)
                root.opener.closeChat(root.chatId)
        }
    }

    // Picked photos go out from here as one message; the file chooser opens while `importing` holds.
    InternalComposerState {
        id: composerState
        chat: root.model
        onImportingChanged: if (composerState.importing) fileChooser.open()
    }

    headerItems: [
        ToolButton {
            objectName: "backButton"
            visible: root.showsBack
            text: "‹ Nội bộ"
            Accessible.name: "Quay lại"
            onClicked: root.backRequested()
        },
        Label {
            objectName: "chatTitle"
            Layout.fillWidth: true
            leftPadding: root.showsBack ? 0 : 12
            text: root.model ? root.model.title : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        },
        ToolButton {
            objectName: "remindersButton"
            Accessible.name: "Nhắc hẹn"
            contentItem: SymbolIcon {
                implicitWidth: 20
                implicitHeight: 20
                name: "calendar"
                color: Theme.blue
            }
            onClicked: root.showReminders = true
        },
        ToolButton {
            id: membersButton
            objectName: "membersButton"
            readonly property string symbol: root.model && root.model.isGroup ? "person.3" : "info.circle"
            Accessible.name: "Thông tin cuộc trò chuyện"
            contentItem: SymbolIcon {
                implicitWidth: 20
                implicitHeight: 20
                name: membersButton.symbol
                color: Theme.blue
            }
            onClicked: root.showMembers = true
        }
    ]

    // 12 points clear of both edges, so that one's own bubbles do not touch the window's.
    messageDelegate: MessageRow {
        x: 12
        width: ListView.view.width - 24
        screen: root
        parts: root.bubbleParts
        avatarRoom: !mine && root.model !== null && root.model.isGroup
        topSpace: (message?.showName ?? false) ? 6 : 0
        padding: 2
        swipeToReply: true
        canReply: !(message?.isDeleted ?? false)
        onChosen: (action) => {
            if (action === "copy" || action === "copyCaption")
                InternalChatPieces.copyText(message?.content ?? "")
            else if (action === "copyImage")
                InternalChatPieces.copyImage((message?.imageUrls ?? [])[0] ?? "")
            else if (action === "delete" && root.model)
                root.model.startDelete(messageId)
        }
        onJumpRequested: (id) => chatController.jump(id)
    }

    composerItems: InternalComposer {
        Layout.fillWidth: true
        objectName: "composer"
        composer: composerState
    }

    // One file of any type; a chosen one is sent as it is (its size checked first).
    FileDialog {
        id: fileChooser
        objectName: "fileChooser"
        title: "Chọn tệp"
        currentFolder: PickerFolders.documents()
        fileMode: FileDialog.OpenFile
        onAccepted: {
            composerState.importing = false
            chatController.sendPicked(fileChooser.selectedFile)
        }
        onRejected: composerState.importing = false
    }

    // Each opening of a sheet makes it afresh, and with it the reminders' view model; a sheet is let go once
    // it has closed, not while it closes (by timers of the screen's own, which go with it).
    Loader {
        objectName: "remindersHost"
        active: root.showReminders
        sourceComponent: remindersSheet
    }
    Component {
        id: remindersSheet
        InternalRemindersSheet {
            id: remindersSheetItem
            parent: Overlay.overlay
            session: root.session
            chatId: root.model ? root.model.chatId : root.chatId
            myId: root.model ? root.model.myId : ""
            isGroupAdmin: root.model !== null && root.model.isAdmin
            Component.onCompleted: remindersSheetItem.open()
            onClosed: remindersGone.restart()
        }
    }
    Timer {
        id: remindersGone
        interval: 0
        onTriggered: root.showReminders = false
    }

    Loader {
        objectName: "membersHost"
        active: root.showMembers
        sourceComponent: membersSheet
    }
    Component {
        id: membersSheet
        InternalMembersSheet {
            id: membersSheetItem
            chat: root.model
            Component.onCompleted: membersSheetItem.open()
            onClosed: membersGone.restart()
            // The member left the group: the chat closes (after the sheet's own signal has run out) and the
            // list reloads.
            onLeft: leaving.restart()
        }
    }
    Timer {
        id: membersGone
        interval: 0
        onTriggered: root.showMembers = false
    }
    Timer {
        id: leaving
        interval: 0
        onTriggered: chatController.left()
    }

    ChatErrorAlert {
        message: root.model ? root.model.errorMessage : ""
        onDismissed: if (root.model) root.model.dismissError()
    }
}
