import QtQuick
import Marovelle

// The screen of one tab. Screens of features that are not part of the build yet show their designed detail
// placeholder; each feature replaces its line here with its own screen.
Item {
    id: root

    property int tag: -1
    property MainViewController controller
    property AppSession session
    property bool regular: true
    // The screen asks the compact shell to hide its tab bar (a chat on screen).
    // Only the chat screens have the flag; Qt 6.4's tooling knows the loaded screen only as a QObject.
    readonly property bool hidesTabBar: current !== null && current.hidesTabBar === true // qmllint disable type
    // The screen on show.
    readonly property QtObject current: root.tag === MainViewController.Chats ? screenLoader.item : otherScreen.item

    // The tab's entry was chosen while the tab was already shown: the profile goes back to its list.
    // (Named by its file only, the profile is known here as a QObject.)
    function chosenAgain() {
        if (root.tag === MainViewController.Profile && root.current)
            root.current.returnToRoot() // qmllint disable type
    }

    // The inbox, the first screen of every start, is made with the shell; every other tab's screen the first
    // time it is chosen, from its file.
    Loader {
        id: screenLoader
        anchors.fill: parent
        active: root.tag === MainViewController.Chats
        sourceComponent: inbox
    }
    ScreenLoader {
        id: otherScreen
        anchors.fill: parent
        screen: {
            switch (root.tag) {
            case MainViewController.InternalChat:
                return { file: "internalchat/InternalChatsTab.qml",
                         inputs: { session: root.session, controller: root.controller, regular: root.regular } }
            case MainViewController.Customers:
                return { file: "customers/CustomersScreen.qml",
                         inputs: { session: root.session, regular: root.regular, calls: root.controller.calls } }
            case MainViewController.Orders:
                return { file: "orders/OrdersScreen.qml", inputs: { session: root.session, regular: root.regular } }
            case MainViewController.Profile:
                return { file: "shell/ProfileLink.qml", inputs: { regular: root.regular, feed: root.controller.feed } }
            }
            return {}
        }
    }

    Component {
        id: inbox
        InboxView {
            session: root.session
            workspaceId: root.session ? root.session.workspaceId : ""
            regular: root.regular
        }
    }
}
