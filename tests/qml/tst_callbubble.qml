import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The bubble of a minimised call over a real call engine: its mute control, its dimmed and inert state
// after the end, the avatar that brings the call screen back, and dragging without bounds.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: overlayComponent
        CallOverlay { anchors.fill: parent }
    }

    TestCase {
        name: "CallBubble"
        when: windowShown

        function init() {
            CallHarness.reset()
        }

        // A connected call to Chị Lan, minimised; returns the overlay.
        function minimised() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            CallEngine.minimize()
            tryVerify(() => overlay.bubble !== null)
            tryCompare(overlay.callPopup, "opened", false)
            waitForItemPolished(overlay.bubble)
            return overlay
        }

        function test_homeIsTheTopTrailingCorner() {
            const overlay = minimised()
            const capsule = findChild(overlay.bubble, "capsule")
            const corner = capsule.mapToItem(root, capsule.width, 0)
            compare(corner.x, root.width - 10)
            compare(corner.y, 6)
        }

        function test_muteLookAndLabel() {
            const overlay = minimised()
            const mute = findChild(overlay.bubble, "bubbleMute")
            const icon = findChild(overlay.bubble, "bubbleMuteIcon")
            compare(mute.Accessible.name, "Tắt tiếng")
            compare(icon.name, "mic.fill")
            compare(mute.opacity, 1.0)
            mouseClick(mute)
            compare(CallEngine.isMuted, true)
            compare(CallHarness.commands()[CallHarness.commands().length - 1], "MV.mute(true)")
            compare(mute.Accessible.name, "Bật tiếng")
            compare(icon.name, "mic.slash.fill")
            compare(icon.color, Qt.color("black"))
            mouseClick(mute)
            compare(CallEngine.isMuted, false)
            compare(icon.name, "mic.fill")
            compare(icon.color, Qt.color("white"))
        }

        function test_avatarBringsTheScreenBack() {
            const overlay = minimised()
            const avatar = findChild(overlay.bubble, "bubbleAvatar")
            compare(avatar.Accessible.name, "Đang gọi Chị Lan. Mở lại màn hình cuộc gọi")
            mouseClick(avatar)
            compare(CallEngine.isMinimized, false)
            compare(CallEngine.showingCall, true)
            tryCompare(overlay.callPopup, "opened", true)
            compare(overlay.bubble, null)
        }

        function test_dimmedAndInertAfterTheEnd() {
            const overlay = minimised()
            CallHarness.pageEvent("call", "ended")
            verify(overlay.bubble !== null, "it stays for the second before the engine closes it")
            const mute = findChild(overlay.bubble, "bubbleMute")
            compare(mute.opacity, 0.5)
            compare(mute.enabled, false)
            const commands = CallHarness.commands().length
            mouseClick(findChild(overlay.bubble, "bubbleHangUp"))
            mouseClick(mute)
            compare(CallHarness.commands().length, commands)
            compare(CallEngine.isMuted, false)
            CallHarness.advance(1000)
            compare(overlay.bubble, null)
            compare(overlay.callPopup.opened, false)
        }

        function test_hangUpWhileActive() {
            const overlay = minimised()
            mouseClick(findChild(overlay.bubble, "bubbleHangUp"))
            compare(CallHarness.commands()[CallHarness.commands().length - 1], "MV.hangup()")
            compare(CallEngine.isMinimized, true, "only the page's end closes anything")
        }

        // A drag in steps, in window coordinates, from a point on the capsule's rim.
        function drag(bubble, dx, dy) {
            const capsule = findChild(bubble, "capsule")
            const start = capsule.mapToItem(root, 2, capsule.height / 2)
            mousePress(root, start.x, start.y)
            const steps = 4
            for (let i = 1; i <= steps; ++i)
                mouseMove(root, start.x + dx * i / steps, start.y + dy * i / steps)
            mouseRelease(root, start.x + dx, start.y + dy)
        }

        function test_dragsAddUpWithoutBounds() {
            const overlay = minimised()
            const bubble = overlay.bubble
            drag(bubble, 40, 10)
            compare(bubble.offset, Qt.point(40, 10))
            drag(bubble, -15, 30)
            compare(bubble.offset, Qt.point(25, 40))
            // Off the window: no clamping, no snapping.
            drag(bubble, 300, -200)
            compare(bubble.offset, Qt.point(325, -160))
            compare(CallEngine.isMinimized, true)
        }

        function test_shortMoveIsATap() {
            const overlay = minimised()
            const bubble = overlay.bubble
            const avatar = findChild(bubble, "bubbleAvatar")
            const at = avatar.mapToItem(root, avatar.width / 2, avatar.height / 2)
            mousePress(root, at.x, at.y)
            mouseMove(root, at.x + 4, at.y + 3)
            mouseMove(root, at.x + 6, at.y + 5)
            mouseRelease(root, at.x + 6, at.y + 5)
            compare(bubble.offset, Qt.point(0, 0))
            compare(CallEngine.isMinimized, false)
        }

        function test_newBubbleStartsAtHome() {
            const overlay = minimised()
            drag(overlay.bubble, 40, 10)
            CallEngine.isMinimized = false
            tryCompare(overlay.callPopup, "opened", true)
            CallEngine.minimize()
            tryVerify(() => overlay.bubble !== null)
            compare(overlay.bubble.offset, Qt.point(0, 0))
        }
    }
}
