import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The call overlay over a real call engine: which layer each pair of flags shows, how the call screen may
// be closed, the microphone primer (one answer, no way around its buttons, wrapping rows), and the call
// button handing the engine a number as written.
Item {
    id: root
    width: 360
    height: 700

    Component {
        id: overlayComponent
        CallOverlay {
            anchors.fill: parent
            Rectangle { objectName: "wrapped"; anchors.fill: parent; color: "white" }
        }
    }

    Component {
        id: buttonComponent
        CallButton {}
    }

    TestCase {
        name: "CallOverlay"
        when: windowShown

        function init() {
            CallHarness.reset()
        }

        function test_layersFollowTheFlags_data() {
            return [
                { tag: "nothing", showing: false, minimized: false, screen: false, bubble: false },
                { tag: "minimised without a call", showing: false, minimized: true, screen: false, bubble: false },
                { tag: "screen", showing: true, minimized: false, screen: true, bubble: false },
                { tag: "bubble", showing: true, minimized: true, screen: false, bubble: true },
            ]
        }
        function test_layersFollowTheFlags(data) {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(findChild(overlay, "wrapped") !== null)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            CallEngine.isMinimized = data.minimized
            CallEngine.showingCall = data.showing
            tryCompare(overlay.callPopup, "opened", data.screen)
            compare(overlay.bubble !== null, data.bubble)
            compare(CallEngine.phase, "connected", "no layer change ends the call")
        }

        function test_escapeClosesOnlyACallThatIsOver() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            tryCompare(overlay.callPopup, "opened", true)
            keyClick(Qt.Key_Escape)
            compare(overlay.callPopup.opened, true)
            compare(CallEngine.showingCall, true)

            CallHarness.pageEvent("call", "failed", "", 404)
            keyClick(Qt.Key_Escape)
            tryCompare(overlay.callPopup, "opened", false)
            compare(CallEngine.showingCall, false)
            compare(CallEngine.isMinimized, false)
            compare(overlay.bubble, null)
        }

        function test_screenTakenAwayByMinimisingKeepsTheCall() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            tryCompare(overlay.callPopup, "opened", true)
            const view = findChild(overlay.callPopup.contentItem, "callView")
            mouseClick(findChild(view, "minimizeButton"))
            tryCompare(overlay.callPopup, "opened", false)
            compare(CallEngine.showingCall, true)
            compare(CallEngine.phase, "connected")
            verify(CallHarness.commands().indexOf("MV.hangup()") < 0)
            verify(overlay.bubble !== null)
        }

        function test_failedMinimisedCallComesBackFullScreen() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            CallEngine.minimize()
            tryVerify(() => overlay.bubble !== null)
            CallHarness.pageEvent("call", "failed", "Connection Error", 0)
            tryCompare(overlay.callPopup, "opened", true)
            compare(overlay.bubble, null)
            const view = findChild(overlay.callPopup.contentItem, "callView")
            compare(findChild(view, "statusText").text, "Không kết nối được tổng đài. Kiểm tra mạng rồi thử lại.")
        }

        function primer(overlay) {
            CallHarness.setMicrophone("undetermined")
            CallEngine.requestCall("0901234567", "Chị Lan")
            tryCompare(overlay.primerPopup, "opened", true)
            compare(overlay.callPopup.opened, false, "the screen comes after the answer")
            return findChild(overlay.primerPopup.contentItem, "micPrimerSheet")
        }

        function test_primerAllowsOnceForTwoQuickTaps() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = primer(overlay)
            const allow = findChild(sheet, "allowButton")
            const later = findChild(sheet, "laterButton")
            // Taps in one go, the later ones while the sheet closes.
            allow.clicked()
            later.clicked()
            allow.clicked()
            tryCompare(overlay.primerPopup, "opened", false)
            compare(CallHarness.microphoneRequests(), 1)
            tryCompare(overlay.callPopup, "opened", true)
            compare(CallEngine.phase, "connecting")
        }

        function test_primerLater() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = primer(overlay)
            mouseClick(findChild(sheet, "laterButton"))
            tryCompare(overlay.primerPopup, "opened", false)
            compare(CallEngine.phase, "ended")
            compare(CallEngine.showingCall, false)
            compare(CallHarness.microphoneRequests(), 0)
        }

        function test_primerOnlyClosesThroughItsButtons() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = primer(overlay)
            keyClick(Qt.Key_Escape)
            mouseClick(root, 4, 4)
            waitForRendering(sheet)
            compare(overlay.primerPopup.opened, true)
            compare(CallEngine.showMicPrimer, true)
            compare(CallEngine.phase, "connecting")
            mouseClick(findChild(sheet, "laterButton"))
        }

        function test_primerTextsAndWrapping() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = primer(overlay)
            compare(findChild(sheet, "title").text, "Cho phép dùng micro để gọi khách")
            const points = findChild(sheet, "points")
            const lines = []
            for (let i = 0; i < points.children.length; ++i) {
                const row = points.children[i]
                if (row.line !== undefined)
                    lines.push(row)
            }
            compare(lines.map(r => r.line), [
                "Marovelle cần micro để khách nghe được giọng bạn khi gọi",
                "Micro chỉ bật trong lúc đang gọi, không ghi âm khi bạn không gọi",
                "Bạn đổi lại được bất cứ lúc nào trong Cài đặt hệ thống",
            ])
            // On this narrow sheet each reason takes more than one line, and none is cut.
            for (const row of lines) {
                const label = row.children[1]
                verify(label.lineCount > 1, row.line)
                verify(!label.truncated, row.line)
            }
            const names = TestSupport.symbolNames()
            for (const name of ["mic.fill", "phone.fill", "waveform", "gearshape.fill"])
                verify(names.indexOf(name) >= 0, name)
            mouseClick(findChild(sheet, "laterButton"))
        }

        function test_callButtonHandsTheNumberAsWritten() {
            CallHarness.forwardRequests = true
            const overlay = createTemporaryObject(overlayComponent, root)
            const button = createTemporaryObject(buttonComponent, root, { phone: " +84 90 123 4567 ", name: "Chị Lan" })
            compare(button.visible, true)
            compare(button.Accessible.name, "Gọi điện cho Chị Lan")
            mouseClick(button)
            compare(CallHarness.requests, [" +84 90 123 4567 |Chị Lan"])
            tryCompare(overlay.callPopup, "opened", true)
            compare(CallEngine.number, "0901234567")
            button.phone = "+1 234 567 890"
            compare(button.visible, false)
        }
    }
}
