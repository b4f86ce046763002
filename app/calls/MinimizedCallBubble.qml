import QtQuick
import QtQuick.Controls
import Marovelle

// The running call while it is minimised: mute, hang up and the callee's avatar (which brings the call
// screen back) in a dark capsule with a pulsing green outline, in the top-trailing corner of the main view.
// It can be dragged anywhere, even off the window; a press that moves less than 10 is a tap on the control
// under it. The overlay makes a new bubble each time the call is minimised, so it starts at home.
Item {
    id: root
    objectName: "callBubble"

    readonly property bool connected: CallEngine.phase === "connected"
    // Where the member has dropped the bubble, from its home position.
    property point offset: Qt.point(0, 0)
    // The drag in progress; back to nothing when it ends.
    readonly property vector2d drag: dragHandler.active ? dragHandler.translation : Qt.vector2d(0, 0)
    readonly property alias dragHandler: dragHandler

    implicitWidth: capsule.width + 10
    implicitHeight: capsule.height + 6

    transform: Translate {
        x: root.offset.x + root.drag.x
        y: root.offset.y + root.drag.y
    }

    // The shadow: black at 30 %, 2 below; it takes no room.
    Rectangle {
        x: capsule.x
        y: capsule.y + 2
        width: capsule.width
        height: capsule.height
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Rectangle {
        id: capsule
        objectName: "capsule"
        y: 6
        width: controls.implicitWidth + 10
        height: controls.implicitHeight + 10
        radius: height / 2
        color: Qt.rgba(0.07, 0.12, 0.22, 0.95)

        Rectangle {
            objectName: "outline"
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: "#34c759"
            // Swings between full and 20 % every 0.8 s for as long as the bubble is shown.
            SequentialAnimation on opacity {
                loops: Animation.Infinite
                NumberAnimation { from: 1.0; to: 0.2; duration: 800; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 0.2; to: 1.0; duration: 800; easing.type: Easing.InOutQuad }
            }
        }

        Row {
            id: controls
            anchors.centerIn: parent
            spacing: 6

            AbstractButton {
                id: mute
                objectName: "bubbleMute"
                width: 38
                height: 38
                enabled: root.connected
                opacity: root.connected ? 1.0 : 0.5
                Accessible.name: CallEngine.isMuted ? "Bật tiếng" : "Tắt tiếng"
                background: Rectangle {
                    radius: width / 2
                    color: CallEngine.isMuted ? "white" : Qt.rgba(1, 1, 1, 0.22)
                }
                contentItem: Item {
                    SymbolIcon {
                        objectName: "bubbleMuteIcon"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: CallEngine.isMuted ? "mic.slash.fill" : "mic.fill"
                        color: CallEngine.isMuted ? "black" : "white"
                    }
                }
                onClicked: CallEngine.toggleMute()
            }

            AbstractButton {
                objectName: "bubbleHangUp"
                width: 38
                height: 38
                Accessible.name: "Kết thúc cuộc gọi"
                background: Rectangle {
                    radius: width / 2
                    color: "#ff3b30"
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "phone.down.fill"
                        color: "white"
                    }
                }
                onClicked: CallEngine.hangUp()
            }

            AbstractButton {
                objectName: "bubbleAvatar"
                width: 38
                height: 38
                Accessible.name: "Đang gọi " + CallEngine.name + ". Mở lại màn hình cuộc gọi"
                contentItem: AvatarView {
                    name: CallEngine.name
                    size: 38
                }
                onClicked: CallEngine.isMinimized = false
            }
        }
    }

    // Ends without bounds or snapping: the bubble stays where it was dropped. A cancelled drag leaves it
    // where it was before.
    DragHandler {
        id: dragHandler
        objectName: "bubbleDrag"
        target: null
        dragThreshold: 10
        property vector2d last: Qt.vector2d(0, 0)
        property bool cancelled: false
        onTranslationChanged: if (active) last = translation
        onCanceled: cancelled = true
        onActiveChanged: {
            if (active) {
                cancelled = false
                last = Qt.vector2d(0, 0)
            } else if (!cancelled) {
                root.offset = Qt.point(root.offset.x + last.x, root.offset.y + last.y)
            }
        }
    }
}
