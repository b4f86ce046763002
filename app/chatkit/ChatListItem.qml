import QtQuick
import QtQuick.Controls
import Marovelle

// One chat of a chat list: the row's padding and its tint while it is the chat open beside the list. The
// chat's row content goes in as the content item; a tap is the list's to handle.
ItemDelegate {
    id: root

    property string rowId
    property bool selected: false

    objectName: "row-" + rowId
    width: ListView.view.width
    leftPadding: 16
    rightPadding: 16
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        objectName: "rowBackground"
        color: root.selected ? Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.12) : "transparent"
    }
}
