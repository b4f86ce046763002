import QtQuick
import QtTest
import QtMultimedia
import Marovelle
import MarovelleTestSupport

// The call button over an installed call engine: shown only for a dialable number, taking no space
// otherwise, named for screen readers, and handing the number as written to the engine.
Item {
    id: root
    width: 300
    height: 100

    MediaDevices { id: devices }

    Component {
        id: playerComponent
        RecordingPlayerSheet { recordingTitle: "Chị Lan"; date: new Date() }
    }

    Component {
        id: buttonComponent
        Row {
            property alias button: button
            CallButton { id: button }
            Rectangle { objectName: "after"; width: 10; height: 10 }
        }
    }

    TestCase {
        name: "CallButton"
        when: windowShown

        function initTestCase() {
            verify(CallHarness.requests.length === 0) // installs the engine before the dialer is made
        }

        function test_shownOnlyForADialableNumber_data() {
            return [
                { tag: "national", phone: "0901234567", shown: true },
                { tag: "+84 with spaces", phone: "+84 90 123 4567", shown: true },
                { tag: "no leading 0", phone: "1234 5678", shown: false },
                { tag: "foreign", phone: "+1 234 567 890", shown: false },
                { tag: "none", phone: "", shown: false },
            ]
        }
        function test_shownOnlyForADialableNumber(data) {
            const row = createTemporaryObject(buttonComponent, root)
            row.button.phone = data.phone
            row.button.name = "Lan"
            compare(row.button.visible, data.shown)
            waitForItemPolished(row)
            compare(findChild(row, "after").x > 0, data.shown, "no space when hidden")
        }

        function test_aTapHandsTheNumberAsWritten() {
            const row = createTemporaryObject(buttonComponent, root)
            row.button.phone = "+84 90 123 4567"
            row.button.name = "Chị Lan"
            compare(row.button.Accessible.name, "Gọi điện cho Chị Lan")
            mouseClick(row.button)
            compare(CallHarness.requests[CallHarness.requests.length - 1], "+84 90 123 4567|Chị Lan")
            row.button.name = ""
            compare(row.button.Accessible.name, "Gọi điện cho ")
        }

        // A real playback of a short recording, where this machine has somewhere to play it.
        function test_playbackSmoke() {
            if (devices.audioOutputs.length === 0)
                skip("no audio output on this machine")
            const sheet = createTemporaryObject(playerComponent, root, { source: CallHarness.recordingFile(1.5) })
            sheet.shown = true
            tryVerify(() => sheet.playback.playing, 10000)
            compare(sheet.playback.durationText, "0:01")
            tryVerify(() => !sheet.playback.playing && sheet.playback.position === 0, 10000, "rewound at the end")
            sheet.close()
        }
    }
}
