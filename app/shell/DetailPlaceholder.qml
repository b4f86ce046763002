import QtQuick
import Marovelle

// The detail area of a list screen while nothing is selected: a symbol, a title and an optional message on
// the grouped background, filling the whole area.
Rectangle {
    id: root

    property string title
    property string systemImage
    property string message

    color: Theme.chatOther

    EmptyStateView {
        anchors.fill: parent
        title: root.title
        systemImage: root.systemImage
        message: root.message
    }
}
