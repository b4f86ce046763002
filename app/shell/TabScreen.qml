import QtQuick
import QtQuick.Controls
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
    readonly property bool hidesTabBar: screenLoader.item !== null && screenLoader.item.hidesTabBar === true // qmllint disable type

    // The tab's entry was chosen while the tab was already shown: the profile goes back to its list.
    function chosenAgain() {
        if (root.tag === MainViewController.Profile && screenLoader.item)
            (screenLoader.item as ProfileLink).returnToRoot()
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        sourceComponent: {
            switch (root.tag) {
            case MainViewController.Chats: return inbox
            case MainViewController.InternalChat: return internalChats
            case MainViewController.Customers: return customers
            case MainViewController.Orders: return orders
            case MainViewController.Profile: return profile
            }
            return null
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
    Component {
        id: internalChats
        Item {
            objectName: "internalChatScreen"
            // Only the list screen has the flag. (Qt 6.4's tooling knows the loaded screen only as a QObject.)
            readonly property bool hidesTabBar: internalChatsLoader.item !== null && internalChatsLoader.item.hidesTabBar === true // qmllint disable type
            // A plain spinner until the main view's loop made the workspace's list.
            BusyIndicator {
                objectName: "internalChatsWaiting"
                anchors.centerIn: parent
                visible: root.controller.internalChats === null
                running: visible
            }
            Loader {
                id: internalChatsLoader
                anchors.fill: parent
                active: root.controller.internalChats !== null
                sourceComponent: InternalChatsView {
                    session: root.session
                    list: root.controller.internalChats
                    regular: root.regular
                }
            }
        }
    }
    Component {
        id: customers
        CustomersScreen {
            session: root.session
            regular: root.regular
            calls: root.controller.calls
        }
    }
    Component {
        id: orders
        OrdersScreen {
            session: root.session
            regular: root.regular
        }
    }
    Component {
        id: profile
        ProfileLink {
            regular: root.regular
            feed: root.controller.feed
        }
    }
}
