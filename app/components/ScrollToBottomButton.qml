import QtQuick
import QtQuick.Controls
import Marovelle

// The jump-to-newest button of a chat's list: laid over the list (fill it), it appears in the bottom-right
// corner once the list's bottom anchor lies more than 160 points below the visible area, and scrolls back to
// it when pressed. A lazy list only estimates where rows it has not made yet lie, so the anchor's position
// counts only while the last row exists; before that the end is known to be further than the rows made
// around the visible area, which reach well past 160 points.
Item {
    id: root

    required property ListView list
    readonly property real viewport: list.height
    property real bottomY: 0
    readonly property bool shown: JumpToNewest.shows(viewport, bottomY)

    function measure() {
        const anchor = list.footerItem
        if (!anchor || list.count === 0) {
            bottomY = anchor ? anchor.y + anchor.height - list.contentY : 0
            return
        }
        if (list.itemAtIndex(list.count - 1) === null) {
            bottomY = list.height + list.cacheBuffer + JumpToNewest.threshold + 1
            return
        }
        bottomY = anchor.y + anchor.height - list.contentY
    }

    function jump() {
        const anchor = list.footerItem
        if (!anchor)
            return
        scrolling.to = Math.max(list.originY, anchor.y + anchor.height - list.height)
        scrolling.restart()
    }

    Connections {
        target: root.list
        function onContentYChanged() { root.measure() }
        function onContentHeightChanged() { root.measure() }
        function onHeightChanged() { root.measure() }
        function onCountChanged() { root.measure() }
    }
    Connections {
        target: root.list.footerItem
        function onYChanged() { root.measure() }
    }
    Component.onCompleted: measure()

    NumberAnimation {
        id: scrolling
        target: root.list
        property: "contentY"
        duration: 250
        easing.type: Easing.OutQuad
        // The rows made on the way may change the estimate: end exactly at the anchor.
        onFinished: root.list.positionViewAtEnd()
    }

    // Leaves a running jump where the user takes the list over.
    Connections {
        target: root.list
        function onMovementStarted() { scrolling.stop() }
    }

    Button {
        id: button
        objectName: "jumpToNewest"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 14
        anchors.bottomMargin: 10
        width: 42
        height: 42
        visible: opacity > 0
        opacity: root.shown ? 1 : 0
        scale: root.shown ? 1 : 0.00001
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        Accessible.name: "Xuống tin mới nhất"
        onClicked: root.jump()
        background: Rectangle {
            radius: 21
            color: Qt.rgba(1, 1, 1, 0.92)
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "chevron.down"
                color: Theme.blue
            }
        }
    }
}
