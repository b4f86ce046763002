import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Marovelle

// The screen of one internal chat: the bar with its title and the reminders and members buttons, the
// message list and the composer below it, and over them the sheets, the file chooser, the picture viewer and
// the "Có lỗi" alert. Its logic is the controller's; the composer's state (draft, mentions, focus, photos,
// file chooser) is the screen's own and is shared with the list and the composer.
Page {
    id: root

    property AppSession session
    property QtObject list
    property InternalChatsController opener
    property string chatId
    // On the compact stack the bar leads back to the list.
    property bool showsBack: false

    // View state besides the composer's: the picture on screen and the two sheets.
    property string viewing
    property bool showMembers: false
    property bool showReminders: false

    readonly property alias controller: chatController
    readonly property alias composer: composerState
    readonly property InternalChatViewModel model: chatController.model
    readonly property alias messageList: messages
    // What the list's rows load when shown, made once for all of them.
    readonly property BubbleParts bubbleParts: BubbleParts {}

    signal backRequested()

    objectName: "internalChatView"
    background: Rectangle { color: "white" }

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

    onViewingChanged: viewer.url = viewing

    header: ToolBar {
        objectName: "chatHeader"
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 4
            ToolButton {
                objectName: "backButton"
                visible: root.showsBack
                text: "‹ Nội bộ"
                Accessible.name: "Quay lại"
                onClicked: root.backRequested()
            }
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
            }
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
            }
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
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ChatMessageList {
            id: messages
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: chatController
            composer: composerState
            delegate: InternalMessageRow {
                // 12 points clear of both edges, so that one's own bubbles do not touch the window's.
                x: 12
                width: ListView.view.width - 24
                controller: chatController
                composer: composerState
                bubbleParts: root.bubbleParts
                onImageTapped: (url) => root.viewing = url
            }
        }

        InternalComposer {
            objectName: "composer"
            Layout.fillWidth: true
            composer: composerState
        }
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

    ViewedImage {
        id: viewer
        onClosed: root.viewing = ""
    }

    ChatErrorAlert {
        message: root.model ? root.model.errorMessage : ""
        onDismissed: if (root.model) root.model.dismissError()
    }
}
