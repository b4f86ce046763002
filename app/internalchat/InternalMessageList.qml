import QtQuick
import QtQuick.Controls
import Marovelle

// The messages of an open internal chat, oldest at the top: "Tải tin cũ hơn" while older pages exist, a day
// label above the first message of each day, then a system notice, a reminder card or a bubble per message,
// and the bottom anchor. A newer last message (and the composer taking the focus) brings the end into view; an
// older page does not move the list. The jump to a replied-to message centres it (the controller asks).
Item {
    id: root

    // Given by the chat screen: its controller (the model and the rows) and its composer's state (the focus).
    property InternalChatController controller
    property InternalComposerState composer
    readonly property InternalChatViewModel model: controller ? controller.model : null
    readonly property alias list: list

    // A picture in a bubble was tapped: the screen shows it full window.
    signal imageTapped(string url)

    objectName: "messageArea"

    // Scrolling to the newest message holds until the user moves the list: rows made on the way replace the
    // list's estimates of their heights, which moves the end again.
    property bool followsEnd: true

    function scrollToBottom() {
        followsEnd = true
        // At once, so that rows not laid out yet are laid out from the end, and again after this change's rows.
        keepAtEnd()
        afterLayout.restart()
    }

    // After the rows of this change are laid out. A timer of the list's own, not Qt.callLater: a change that
    // comes while the chat screen is torn down (its rows emptied) must not call into the list once it is gone.
    Timer {
        id: afterLayout
        interval: 0
        onTriggered: root.keepAtEnd()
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
        target: root.composer
        function onFocusedChanged() { if (root.composer.focused) root.scrollToBottom() }
    }

    ListView {
        id: list
        objectName: "messageList"
        anchors.fill: parent
        clip: true
        spacing: 4
        model: root.controller ? root.controller.rows : null
        // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again; a row takes all
        // it shows from its message (InternalMessageRow).
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
            // A drag of the bar gives up following; let go at the end, it follows again.
            onPressedChanged: root.followsEnd = !pressed && list.atYEnd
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
            // 12 points clear of both edges, so that one's own bubbles do not touch the window's.
            x: 12
            width: ListView.view.width - 24
            controller: root.controller
            composer: root.composer
            onImageTapped: (url) => root.imageTapped(url)
        }
        onHeightChanged: if (atYEnd) root.scrollToBottom()
        onContentHeightChanged: root.keepAtEnd()
        onMovementStarted: root.followsEnd = false
        onMovementEnded: if (atYEnd) root.followsEnd = true
        Component.onCompleted: positionViewAtEnd()
    }

    // Scrolled up, an older page arriving above leaves what the member reads where it is.
    ReadingPlace {
        list: list
        active: !root.followsEnd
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
