import QtQuick
import QtQuick.Controls
import Marovelle

// The "Nội bộ" tab: a plain spinner until the main view's loop made the workspace's chat list, then the chats.
Item {
    id: root

    property AppSession session
    property MainViewController controller
    property bool regular: true

    objectName: "internalChatScreen"
    // Only the list screen has the flag. (Qt 6.4's tooling knows the loaded screen only as a QObject.)
    readonly property bool hidesTabBar: internalChatsLoader.item !== null && internalChatsLoader.item.hidesTabBar === true // qmllint disable type

    BusyIndicator {
        objectName: "internalChatsWaiting"
        anchors.centerIn: parent
        visible: root.controller !== null && root.controller.internalChats === null
        running: visible
    }
    Loader {
        id: internalChatsLoader
        anchors.fill: parent
        active: root.controller !== null && root.controller.internalChats !== null
        sourceComponent: InternalChatsView {
            session: root.session
            list: root.controller.internalChats
            regular: root.regular
        }
    }
}
