import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders the sign-in screen and the main window (wide with the sidebar, narrow with the rail, and the tab
// bar of a small window) to PNG files in the build folder's "screenshots" folder, for people to look at.
// Nothing here is compared with a reference picture.
Rectangle {
    id: root
    width: 1100
    height: 720
    color: Theme.barBackground

    ShellHarness { id: harness }

    Component {
        id: rootComponent
        RootView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "ShellScreenshots"
        when: windowShown

        function save(item, name) {
            verify(TestSupport.nextFrame(item))
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }

        function test_signIn() {
            root.width = 900
            root.height = 820
            harness.make(true)
            const view = createTemporaryObject(rootComponent, root)
            tryVerify(() => findChild(view, "loginView") !== null)
            mouseClick(findChild(view, "useEmailButton"))
            save(view, "sign-in")
        }

        function test_mainWindow_data() {
            return [
                { tag: "wide", width: 1100, height: 720 },
                { tag: "narrow", width: 800, height: 720 },
                { tag: "compact", width: 430, height: 820 },
            ]
        }

        function test_mainWindow(data) {
            root.width = data.width
            root.height = data.height
            harness.make(true)
            harness.sidebarPreferences.collapsed = false
            const view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => findChild(view, "mainView") !== null)
            const main = findChild(view, "mainView")
            tryCompare(main.controller, "state", MainViewController.Shell)
            const wide = findChild(main, "wideShell")
            if (wide)
                wide.preferences = harness.sidebarPreferences
            harness.setCount("feed", 12)
            harness.setCount("internal", 120)
            harness.setCount("calls", 2)
            save(view, "main-window-" + data.tag)
        }
    }
}
