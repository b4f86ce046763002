import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The call screen over a real call engine (a recording page, a fake microphone, a manual clock): the status
// line and the controls of each phase, the talk timer, the failure's two buttons and the labels read to
// screen readers.
Item {
    id: root
    width: 420
    height: 760

    Component {
        id: overlayComponent
        CallOverlay { anchors.fill: parent }
    }

    TestCase {
        name: "CallScreen"
        when: windowShown

        function init() {
            CallHarness.reset()
        }

        // The overlay with a call to Chị Lan placed; returns its call screen.
        function calling() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            tryCompare(overlay.callPopup, "opened", true)
            return findChild(overlay.callPopup.contentItem, "callView")
        }

        function statusText(view) {
            const label = findChild(view, "statusText")
            return label ? label.text : ""
        }

        function test_statusLineOfEachPhase() {
            const view = calling()
            compare(findChild(view, "callName").text, "Chị Lan")
            compare(findChild(view, "callNumber").text, "0901 234 567")
            compare(findChild(view, "callAvatar").name, "Chị Lan")
            compare(CallEngine.phase, "connecting")
            compare(statusText(view), "Đang kết nối tổng đài…")
            CallHarness.pageEvent("call", "calling")
            compare(statusText(view), "Đang gọi…")
            CallHarness.pageEvent("call", "ringing")
            compare(statusText(view), "Đang đổ chuông…")
            CallHarness.pageEvent("call", "connected")
            compare(findChild(view, "timerText").text, "00:00")
            compare(statusText(view), "Bấm mũi tên ↓ để thu nhỏ và tra cứu khách hàng trong lúc gọi")
            CallHarness.pageEvent("call", "ended")
            compare(statusText(view), "Cuộc gọi đã kết thúc")
            tryVerify(() => findChild(view, "timerText") === null)
        }

        function test_controlsOfEachPhase_data() {
            return [
                { tag: "connecting", events: [], minimize: true, rounds: false, red: "Kết thúc cuộc gọi" },
                { tag: "ringing", events: ["ringing"], minimize: true, rounds: false, red: "Kết thúc cuộc gọi" },
                { tag: "connected", events: ["connected"], minimize: true, rounds: true, red: "Kết thúc cuộc gọi" },
                { tag: "ended", events: ["connected", "ended"], minimize: false, rounds: false, red: "Đóng" },
            ]
        }
        function test_controlsOfEachPhase(data) {
            const view = calling()
            for (const event of data.events)
                CallHarness.pageEvent("call", event)
            compare(findChild(view, "minimizeButton").visible, data.minimize)
            const rounds = findChild(view, "roundButtons")
            compare(rounds.visible, true)
            compare(rounds.enabled, data.rounds)
            compare(rounds.opacity, data.rounds ? 1.0 : 0.4)
            compare(findChild(view, "redButton").Accessible.name, data.red)
            compare(findChild(view, "failedControls").visible, false)

            // Dimmed buttons ignore presses; live ones reach the engine.
            mouseClick(findChild(view, "muteButton"))
            compare(CallEngine.isMuted, data.rounds)
            mouseClick(findChild(view, "speakerButton"))
            compare(CallEngine.isSpeaker, data.rounds)
        }

        function test_accessibilityLabels() {
            const view = calling()
            CallHarness.pageEvent("call", "connected")
            compare(findChild(view, "minimizeButton").Accessible.name, "Thu nhỏ cuộc gọi")
            compare(findChild(view, "muteButton").Accessible.name, "Tắt tiếng")
            compare(findChild(view, "speakerButton").Accessible.name, "Loa ngoài")
            compare(findChild(view, "redButton").Accessible.name, "Kết thúc cuộc gọi")
        }

        function test_muteKeepsItsSymbolAndCaption() {
            const view = calling()
            CallHarness.pageEvent("call", "connected")
            mouseClick(findChild(view, "muteButton"))
            compare(CallEngine.isMuted, true)
            verify(CallHarness.commands().indexOf("MV.mute(true)") >= 0)
            const mute = findChild(view, "mute")
            compare(mute.on, true)
            compare(mute.symbol, "mic.slash.fill")
            compare(mute.caption, "Tắt tiếng")
        }

        function test_redButtonHangsUpThenCloses() {
            const view = calling()
            CallHarness.pageEvent("call", "connected")
            mouseClick(findChild(view, "redButton"))
            compare(CallHarness.commands()[CallHarness.commands().length - 1], "MV.hangup()")
            compare(CallEngine.phase, "connected", "the page reports the end")
            CallHarness.pageEvent("call", "ended")
            mouseClick(findChild(view, "redButton"))
            compare(CallEngine.showingCall, false)
        }

        function test_talkTimer() {
            const view = calling()
            CallHarness.pageEvent("call", "connected")
            CallHarness.advance(3600 * 1000)
            compare(findChild(view, "timerText").text, "60:00")
            CallHarness.advance(125 * 1000)
            compare(findChild(view, "timerText").text, "62:05")
        }

        // A new screen (after minimising) counts from the connection, not from zero, and a start the clock
        // has not reached yet reads 00:00.
        function test_timerAcrossMinimisingAndAStartAhead() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            CallHarness.advance(75 * 1000)
            CallEngine.minimize()
            tryCompare(overlay.callPopup, "opened", false)
            CallEngine.isMinimized = false
            tryCompare(overlay.callPopup, "opened", true)
            let view = findChild(overlay.callPopup.contentItem, "callView")
            compare(findChild(view, "timerText").text, "01:15")

            CallHarness.shiftClock(-80 * 1000) // the clock now stands before the connection
            CallEngine.minimize()
            tryCompare(overlay.callPopup, "opened", false)
            CallEngine.isMinimized = false
            tryCompare(overlay.callPopup, "opened", true)
            view = findChild(overlay.callPopup.contentItem, "callView")
            compare(findChild(view, "timerText").text, "00:00")
        }

        function test_failureShowsOnlyCloseAndCallAgain() {
            const view = calling()
            CallHarness.pageEvent("call", "failed", "Busy", 486)
            compare(statusText(view), "Số máy đang bận.")
            compare(findChild(view, "failedControls").visible, true)
            compare(findChild(view, "callControls").visible, false)
            compare(findChild(view, "minimizeButton").visible, false)
            const close = findChild(view, "closeButton")
            const again = findChild(view, "callAgainButton")
            compare(close.text, "Đóng")
            compare(again.text, "Gọi lại")
            waitForItemPolished(findChild(view, "failedControls"))
            compare(close.width, again.width)

            again.clicked()
            compare(CallEngine.phase, "connecting")
            compare(CallEngine.number, "0901234567")
            compare(CallEngine.name, "Chị Lan")
            tryVerify(() => CallHarness.commands().filter(c => c.startsWith("MV.call(")).length === 2)
            CallHarness.pageEvent("call", "failed", "", 0)
            compare(statusText(view), "Không gọi được (lỗi 0).")
            findChild(view, "closeButton").clicked()
            compare(CallEngine.showingCall, false)
        }

        // WCAG's contrast ratio of two opaque colours.
        function contrast(a, b) {
            const channel = c => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
            const la = luminance(a)
            const lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // Each button's title stands out from its fill as seen over the screen's dark background, at either
        // end of its gradient.
        function test_failureButtonsAreReadable_data() {
            return [{ tag: "Đóng", name: "closeButton" }, { tag: "Gọi lại", name: "callAgainButton" }]
        }
        function test_failureButtonsAreReadable(data) {
            const view = calling()
            CallHarness.pageEvent("call", "failed", "Busy", 486)
            const button = findChild(view, data.name)
            tryVerify(() => button.visible)
            const title = findChild(button, "buttonTitle")
            compare(title.text, data.tag)
            const fill = button.background.color
            for (const under of [Qt.rgba(0.07, 0.12, 0.22, 1), Qt.rgba(0.02, 0.05, 0.12, 1)]) {
                const seen = Qt.rgba(fill.r * fill.a + under.r * (1 - fill.a), fill.g * fill.a + under.g * (1 - fill.a),
                                     fill.b * fill.a + under.b * (1 - fill.a), 1)
                const ratio = contrast(title.color, seen)
                verify(ratio >= 3, data.tag + ": contrast " + ratio.toFixed(2))
            }
        }

        // The microphone's failure says what this machine lacks and what to do about it: a missing input and
        // one the sound server refuses read differently, and neither points at a settings screen that does
        // not exist here.
        function test_microphoneFailuresSayWhatToDo_data() {
            return [
                { tag: "no input", microphone: "missing",
                  text: "Không tìm thấy micro trên máy này. Hãy cắm micro hoặc tai nghe có micro rồi gọi lại." },
                { tag: "refused", microphone: "denied",
                  text: "Hệ thống âm thanh của máy không cho dùng micro. Hãy kiểm tra micro trong cài đặt âm thanh của máy (PulseAudio hoặc PipeWire) rồi gọi lại." },
            ]
        }
        function test_microphoneFailuresSayWhatToDo(data) {
            CallHarness.setMicrophone(data.microphone)
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            tryCompare(overlay.callPopup, "opened", true)
            const view = findChild(overlay.callPopup.contentItem, "callView")
            compare(CallEngine.phase, "failed")
            compare(statusText(view), data.text)
            verify(findChild(view, "closeButton").visible)
        }

        // A hotline caller without a usable phone: the number shown is not dialable, so "Gọi lại" changes
        // nothing and the failure stays.
        function test_callAgainWithoutADialableNumber() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.answer("sip:q-9", "1234 5678", "Khách ẩn số"))
            tryCompare(overlay.callPopup, "opened", true)
            const view = findChild(overlay.callPopup.contentItem, "callView")
            // Grouped by characters, as any text is: 4, 3 and the rest.
            compare(findChild(view, "callNumber").text, "1234  56 78")
            CallHarness.pageEvent("call", "failed", "Rejected", 0)
            const commands = CallHarness.commands().length
            findChild(view, "callAgainButton").clicked()
            compare(CallEngine.phase, "failed")
            compare(statusText(view), "Cuộc gọi bị từ chối.")
            compare(CallHarness.commands().length, commands)
        }

        function test_blankNameAndLongName() {
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", ""))
            tryCompare(overlay.callPopup, "opened", true)
            let view = findChild(overlay.callPopup.contentItem, "callView")
            compare(findChild(view, "callName").text, "")
            compare(findChild(findChild(view, "callAvatar"), "initial").text, "?")
            CallHarness.reset()

            const longName = "Nguyễn Thị Phương Thảo, chủ tiệm bánh mì ở đầu đường Trần Hưng Đạo"
            verify(CallHarness.call("0901234567", longName))
            tryCompare(overlay.callPopup, "opened", true)
            view = findChild(overlay.callPopup.contentItem, "callView")
            const name = findChild(view, "callName")
            compare(name.text, longName)
            // The name's width comes from the screen's layout at its next polish: until then it is one long line.
            tryCompare(name, "lineCount", 2)
            verify(name.truncated)
        }
    }
}
