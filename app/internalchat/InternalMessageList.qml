import QtQuick
import QtQuick.Controls
import Marovelle

// The messages of an open internal chat, oldest at the top: "Tải tin cũ hơn" while older pages exist, a day
// label above the first message of each day, then a system notice, a reminder card or a bubble per message,
// and the bottom anchor. A newer last message (and the composer taking the focus) brings the end into view; an
// older page does not move the list. The jump to a replied-to message centres it (the controller asks).
Item {
    id: root

    required property var chat
    // Given by the chat screen; the list reads nothing through `chat` while it is being torn down.
    property InternalChatController controller
    readonly property InternalChatViewModel model: controller ? controller.model : null
    readonly property alias list: list

    objectName: "messageArea"

    // Scrolling to the newest message holds until the user moves the list: rows made on the way replace the
    // list's estimates of their heights, which moves the end again.
    property bool followsEnd: true

    function scrollToBottom() {
        followsEnd = true
        // After the rows of this change are laid out. (Qt 6.4's tooling cannot tell that Qt.callLater is a
        // method.)
        Qt.callLater(root.keepAtEnd) // qmllint disable type
    }

    function keepAtEnd() {
        if (followsEnd)
            list.positionViewAtEnd()
    }

    Connections {
        target: root.controller
        function onNewestMessageIdChanged() { root.scrollToBottom() }
        function onCentreRequested(row) {
            root.followsEnd = false
            list.positionViewAtIndex(row, ListView.Center)
        }
    }
    Connections {
        target: root.chat
        function onFocusedChanged() { if (root.chat.focused) root.scrollToBottom() }
    }

    ListView {
        id: list
        objectName: "messageList"
        anchors.fill: parent
        clip: true
        spacing: 4
        model: root.controller ? root.controller.rows : null
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
            onPressedChanged: if (pressed) root.followsEnd = false
        }
        header: Item {
            width: ListView.view ? ListView.view.width : 0
            height: olderButton.visible ? olderButton.implicitHeight + 16 : 0
            Button {
                id: olderButton
                objectName: "loadOlder"
                anchors.centerIn: parent
                visible: root.model !== null && root.model.hasMore
                flat: true
                text: "Tải tin cũ hơn"
                font.pixelSize: 13
                onClicked: root.model.beginLoadOlder()
            }
        }
        footer: BottomAnchor {}
        delegate: InternalMessageRow {
            width: ListView.view.width
            chat: root.chat
        }
        onHeightChanged: if (atYEnd) root.scrollToBottom()
        onContentHeightChanged: root.keepAtEnd()
        onMovementStarted: root.followsEnd = false
        onMovementEnded: if (atYEnd) root.followsEnd = true
        onAtYEndChanged: if (atYEnd && !moving) root.followsEnd = true
        Component.onCompleted: positionViewAtEnd()
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        running: root.model !== null && root.model.isLoading
        visible: running
    }

    ScrollToBottomButton {
        anchors.fill: parent
        list: list
    }
}
