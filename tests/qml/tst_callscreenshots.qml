import QtQuick
import QtQuick.Controls
import QtTest
import QtMultimedia
import Marovelle
import MarovelleTestSupport

// Renders the call screens to PNG files in the build folder's "screenshots" folder, for people to look at:
// the call screen connecting, connected and failed, the bubble over the main window, the call account sheet,
// the hotline list with the demo call log, the recording player and the microphone primer. Nothing here is
// compared with a reference picture.
Rectangle {
    id: root

    MediaDevices { id: devices }
    width: 1000
    height: 720
    color: Theme.barBackground

    ShellHarness { id: harness }

    Component {
        id: overlayComponent
        CallOverlay { anchors.fill: parent }
    }
    Component {
        id: mainComponent
        MainView { anchors.fill: parent; session: harness.session }
    }
    Component {
        id: callsComponent
        CallsView { anchors.fill: parent }
    }

    TestCase {
        name: "CallScreenshots"
        when: windowShown

        function initTestCase() {
            harness.make(true)
            verify(harness.signIn())
        }

        function init() {
            CallHarness.reset()
        }

        // The whole window, popups included.
        function save(name) {
            const window = root.Window.window
            verify(TestSupport.nextFrame(root))
            grabImage(window.contentItem).save(TestSupport.screenshotPath(name))
        }

        function test_callScreen_data() {
            return [
                { tag: "connecting", events: [] },
                { tag: "connected", events: ["calling", "ringing", "connected"], advance: 83000 },
                { tag: "failed", events: ["calling"], failure: true },
            ]
        }
        function test_callScreen(data) {
            root.width = 430
            root.height = 860
            const overlay = createTemporaryObject(overlayComponent, root)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            for (const event of data.events)
                CallHarness.pageEvent("call", event)
            if (data.advance)
                CallHarness.advance(data.advance)
            if (data.failure)
                CallHarness.pageEvent("call", "failed", "", 486)
            tryCompare(overlay.callPopup, "opened", true)
            save("call-" + data.tag)
        }

        function test_bubbleOverTheMainWindow() {
            root.width = 1000
            root.height = 720
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallHarness.pageEvent("call", "connected")
            CallEngine.minimize()
            tryVerify(() => findChild(view, "callBubble") !== null)
            save("call-bubble")
        }

        function test_infoSheet() {
            root.width = 700
            root.height = 720
            const overlay = createTemporaryObject(overlayComponent, root)
            CallEngine.info.showing = true
            tryCompare(overlay.infoPopup, "opened", true)
            tryCompare(CallEngine.info, "extensionNumber", "101")
            save("call-info")
        }

        function test_hotlineListAndPlayer() {
            root.width = 720
            root.height = 900
            CallHarness.serveDemoLog()
            const view = createTemporaryObject(callsComponent, root, { model: CallHarness.callsModel() })
            tryVerify(() => view.model.loadedOnce)
            save("hotline-calls")

            const buttons = []
            const collect = item => {
                if (item.objectName === "recordingButton" && item.visible)
                    buttons.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(view)
            if (buttons.length === 0)
                skip("this demo log has no recording")
            // The player opens an audio output; without one the sound server's client library leaks at exit.
            if (devices.audioOutputs.length === 0)
                skip("no audio output on this machine")
            buttons[0].clicked()
            tryVerify(() => view.playerSheet !== null && view.playerSheet.opened)
            save("recording-player")
            view.playerSheet.close()
        }

        function test_primer() {
            root.width = 430
            root.height = 860
            const overlay = createTemporaryObject(overlayComponent, root)
            CallHarness.setMicrophone("undetermined")
            CallEngine.requestCall("0901234567", "Chị Lan")
            tryCompare(overlay.primerPopup, "opened", true)
            save("mic-primer")
            mouseClick(findChild(overlay.primerPopup.contentItem, "laterButton"))
        }
    }
}
