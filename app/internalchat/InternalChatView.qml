import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The screen of one internal chat: the bar with its title and the reminders and members buttons, the
// message list and the composer below it, and over them the sheets, the picture viewer and the "Có lỗi"
// alert. Its logic is the controller's; the view state below is the screen's own and is shared with the
// list and the composer.
Page {
    id: root

    property AppSession session
    property QtObject list
    property InternalChatsController opener
    property string chatId
    // On the compact stack the bar leads back to the list.
    property bool showsBack: false

    // View state: the composer's text, the mentions chosen in it and its focus, the picked photos, the file
    // chooser, the picture on screen and the two sheets.
    property string draft
    property var pendingMentions: ({})
    property bool focused: false
    property var photoItems: []
    property bool importing: false
    property string viewing
    property bool showMembers: false
    property bool showReminders: false

    readonly property alias controller: chatController
    readonly property InternalChatViewModel model: chatController.model
    readonly property alias messageList: messages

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

    // Picked photos start their upload at once; the selection empties so the picker can start afresh.
    onPhotoItemsChanged: {
        if (photoItems.length === 0)
            return
        const picked = []
        for (let i = 0; i < photoItems.length; ++i)
            picked.push(photoItems[i])
        chatController.sendPhotos(picked)
        photoItems = []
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

        InternalMessageList {
            id: messages
            Layout.fillWidth: true
            Layout.fillHeight: true
            chat: root
            controller: chatController
        }

        // The composer's place: the text field and its send button until the full composer is part of the build.
        InternalComposerSeam {
            objectName: "composer"
            Layout.fillWidth: true
            chat: root
        }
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
