import QtQuick
import Marovelle

// The profile tab: the profile screen, at most 720 wide and centred in a wide window, on the grouped
// background, given the main view's unread feed. The screen belongs to the profile feature and is loaded by
// its address; it reads the application's session itself.
Rectangle {
    id: root

    property bool regular: true
    // The main view's unread feed model, or null before its loop made one.
    property QtObject feed

    readonly property url screen: "qrc:/qt/qml/Marovelle/profile/ProfileView.qml"

    // Back to the profile's list from whatever it pushed. (Loaded by its address, the screen is only a
    // QObject to Qt 6.4's tooling.)
    function returnToRoot() {
        if (profile.item)
            profile.item.returnToRoot() // qmllint disable type
    }

    color: Theme.chatOther

    Loader {
        id: profile
        objectName: "profileLoader"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.regular ? Math.min(root.width, 720) : root.width
        height: root.height
        source: root.screen
    }
    Binding {
        target: profile.item
        property: "feed"
        value: root.feed
        when: profile.status === Loader.Ready
    }
    Binding {
        target: profile.item
        property: "printersView"
        value: "qrc:/qt/qml/Marovelle/printing/PrintersView.qml"
        when: profile.status === Loader.Ready
    }
}
