import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The list half of a chat's list screen, on white: the chat's header items (title row, search, filters) in a
// column above the list of its chats, the first load's spinner over the list, and the chat's own overlays
// (empty and error states). The rows are the chat's delegates, usually a ChatListItem each.
Item {
    id: root

    // The header's items, top to bottom (their Layout properties hold in the column).
    default property alias header: headerColumn.data
    property alias overlays: overlayHost.data
    property string listName
    property var rows
    property Component delegate
    property Component footer
    property bool loading: false
    // A pull of the list past its top asks for `pulled`.
    property bool pullsToRefresh: false
    readonly property alias count: list.count

    signal pulled()

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            id: headerColumn
            Layout.fillWidth: true
            spacing: 0
        }

        ListView {
            id: list
            objectName: root.listName
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again: a chat's row
            // takes all it shows from its chat.
            reuseItems: true
            boundsBehavior: root.pullsToRefresh ? Flickable.DragOverBounds : Flickable.DragAndOvershootBounds
            model: root.rows
            delegate: root.delegate
            footer: root.footer
            onDragEnded: if (root.pullsToRefresh && contentY < originY - 70) root.pulled()
        }
    }

    WaitIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        waiting: root.loading
    }

    Item {
        id: overlayHost
        anchors.fill: parent
    }
}
