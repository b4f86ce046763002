import QtQuick
import QtQuick.Controls
import Marovelle

// The messages of an open chat, oldest at the top: "Tải tin cũ hơn" while older pages exist, the chat's row
// per message (its delegate) and the bottom anchor; the first load's spinner and the jump-to-newest button over
// them. The list follows its end: a newer last message and the composer taking the focus bring the end into
// view (`scrollToBottom`); an older page arriving above leaves what the member reads where it is; `centre(row)`
// puts a row in the middle (a jump to a quoted message, when the chat's controller asks) and stops following.
Item {
    id: root

    // The open chat's screen controller: its rows, its model (older pages, the first load), its newest message.
    property var controller
    // The chat's composer state (its focus).
    property var composer
    property Component delegate
    readonly property var model: root.controller ? root.controller.model : null
    readonly property alias list: list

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

    function centre(row: int) {
        followsEnd = false
        list.positionViewAtIndex(row, ListView.Center)
    }

    // After the rows of this change are laid out. A timer of the list's own, not Qt.callLater: a change that
    // comes while the chat screen is torn down (its rows emptied) must not call into the list once it is gone.
    Timer {
        id: afterLayout
        interval: 0
        onTriggered: root.keepAtEnd()
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onNewestMessageIdChanged() { root.scrollToBottom() }
        function onCentreRequested(row: int) { root.centre(row) }
    }
    Connections {
        target: root.composer
        function onFocusedChanged() { if (root.composer.focused) root.scrollToBottom() }
    }

    // Not before the list has its height: a chat opened from its cache has its rows before the screen's layout
    // sizes the list, and the rows made then at the end of the estimated heights are thrown away as the real
    // heights come in (twice the objects of an open). The height's arrival brings the end into view.
    function keepAtEnd() {
        if (followsEnd && list.height > 0)
            list.positionViewAtEnd()
    }

    ListView {
        id: list
        objectName: "messageList"
        width: parent.width
        // No height while it has no rows: rows that come in then (a chat's opening from its cache) are laid
        // out once the height they bring is known, from the end, not first at the top and then thrown away.
        height: count > 0 ? parent.height : 0
        clip: true
        spacing: 4
        model: root.controller ? root.controller.rows : null
        // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again: a row takes all it
        // shows from its message.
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
                visible: root.model !== null && root.model.hasOlder
                flat: true
                text: "Tải tin cũ hơn"
                font.pixelSize: 13
                onClicked: root.model.startLoadOlder()
            }
        }
        footer: BottomAnchor {}
        delegate: root.delegate
        onHeightChanged: atYEnd ? root.scrollToBottom() : root.keepAtEnd()
        onContentHeightChanged: root.keepAtEnd()
        onMovementStarted: root.followsEnd = false
        onMovementEnded: if (atYEnd) root.followsEnd = true
        onAtYEndChanged: if (atYEnd && !moving) root.followsEnd = true
        // A chat opened with its rows already (from its cache) starts at its newest message.
        Component.onCompleted: root.keepAtEnd()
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
