import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: viewerComponent
        ImageViewer { anchors.fill: parent }
    }

    TestCase {
        name: "ImageViewer"
        when: windowShown

        property int served: 0

        function loadedViewer() {
            const url = TestSupport.servePicture(`/viewer/${++served}.png`, "#3366cc", 800, 600)
            const viewer = createTemporaryObject(viewerComponent, root, { source: url })
            tryCompare(findChild(viewer, "picture"), "phase", CachedImage.Success)
            return viewer
        }

        // Two fingers on a horizontal line through the viewer's centre (in the viewer's own, unzoomed
        // coordinates) slide down together, which starts the pinch at the pressed distance, then spread to
        // another distance: a magnification of toDistance / fromDistance.
        function pinch(viewer, fromDistance, toDistance) {
            const cx = viewer.width / 2
            const cy = viewer.height / 2
            const touch = touchEvent(viewer)
            const commit = () => { touch.commit(); verify(TestSupport.nextFrame(viewer)) }
            touch.press(0, viewer, cx - fromDistance / 2, cy).press(1, viewer, cx + fromDistance / 2, cy)
            commit()
            const y = cy + 30
            touch.move(0, viewer, cx - fromDistance / 2, y).move(1, viewer, cx + fromDistance / 2, y)
            commit()
            const steps = 5
            for (let i = 1; i <= steps; ++i) {
                const d = fromDistance + (toDistance - fromDistance) * i / steps
                touch.move(0, viewer, cx - d / 2, y).move(1, viewer, cx + d / 2, y)
                commit()
            }
            touch.release(0, viewer, cx - toDistance / 2, y).release(1, viewer, cx + toDistance / 2, y)
            commit()
        }

        function test_pinchesMultiply() {
            const viewer = loadedViewer()
            const picture = findChild(viewer, "picture")
            pinch(viewer, 50, 150)
            fuzzyCompare(picture.scale, 3, 0.05)
            pinch(viewer, 60, 120)
            fuzzyCompare(picture.scale, 6, 0.1)
        }

        function test_pinchInwardStopsAtTheFittedSize() {
            const viewer = loadedViewer()
            const picture = findChild(viewer, "picture")
            pinch(viewer, 150, 50)
            compare(picture.scale, 1)
            pinch(viewer, 40, 160)
            fuzzyCompare(picture.scale, 4, 0.1)
            pinch(viewer, 200, 20)
            compare(picture.scale, 1, "not 0.4")
            pinch(viewer, 50, 100)
            fuzzyCompare(picture.scale, 2, 0.05, "the next pinch starts from the fitted size")
        }

        function test_doubleTapReturnsToTheFittedSize() {
            const viewer = loadedViewer()
            const picture = findChild(viewer, "picture")
            pinch(viewer, 50, 150)
            verify(picture.scale > 2)
            mouseDoubleClickSequence(picture)
            tryCompare(picture, "scale", 1)
            pinch(viewer, 50, 100)
            fuzzyCompare(picture.scale, 2, 0.05)
        }

        function test_aPictureInMemoryShowsWithoutSpinner() {
            const url = TestSupport.serveNothing("/viewer/cached.jpg")
            TestSupport.putInMemory(url, "#cc3333", 640, 480)
            const viewer = createTemporaryObject(viewerComponent, root, { source: url })
            compare(findChild(viewer, "picture").phase, CachedImage.Success)
            verify(!findChild(viewer, "spinner").visible)
            compare(TestSupport.requestCount("/viewer/cached.jpg"), 0)
        }

        function test_whileLoadingASpinnerAndNoGestures() {
            const viewer = createTemporaryObject(viewerComponent, root,
                                                 { source: TestSupport.serveNothing("/viewer/slow.png") })
            const picture = findChild(viewer, "picture")
            verify(findChild(viewer, "spinner").visible)
            verify(!findChild(viewer, "failure").visible)
            pinch(viewer, 50, 150)
            compare(picture.scale, 1)
        }

        function test_failureShowsTheLabel_data() {
            return [
                { tag: "not found", path: "/viewer/missing.png", status: 404, body: "" },
                { tag: "not a picture", path: "/viewer/text.png", status: 200, body: "xin chào" },
            ]
        }

        function test_failureShowsTheLabel(data) {
            const viewer = createTemporaryObject(viewerComponent, root,
                                                 { source: TestSupport.serveReply(data.path, data.status, data.body) })
            const picture = findChild(viewer, "picture")
            tryCompare(picture, "phase", CachedImage.Failure)
            const failure = findChild(viewer, "failure")
            verify(failure.visible)
            verify(!findChild(viewer, "spinner").visible)
            compare(failure.children[1].text, "Không tải được ảnh")
            pinch(viewer, 50, 150)
            compare(picture.scale, 1)
        }

        function test_closeButton() {
            const viewer = createTemporaryObject(viewerComponent, root,
                                                 { source: TestSupport.serveNothing("/viewer/never.png") })
            const spy = createTemporaryObject(spyComponent, root, { target: viewer })
            const close = findChild(viewer, "close")
            compare(close.Accessible.name, "Đóng")
            mouseClick(close)
            compare(spy.count, 1)
        }

        // As a chat shows it: over the screen, with the composer's field holding the keyboard before; Escape
        // or the close button ends it.
        function test_theChatsViewerClosesWithEscapeOrItsButton_data() {
            return [ { tag: "Escape", escape: true }, { tag: "the close button", escape: false } ]
        }

        function test_theChatsViewerClosesWithEscapeOrItsButton(data) {
            const field = createTemporaryObject(fieldComponent, root)
            field.forceActiveFocus()
            const shown = createTemporaryObject(viewedComponent, root)
            shown.url = TestSupport.servePicture(`/viewer/${++served}.png`, "#3366cc", 800, 600)
            tryVerify(() => shown.opened)
            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(shown.contentItem, "close"))
            tryVerify(() => !shown.visible)
            compare(shown.url, "")
        }

        Component {
            id: spyComponent
            SignalSpy { signalName: "closeRequested" }
        }
        Component {
            id: viewedComponent
            ViewedImage {}
        }
        Component {
            id: fieldComponent
            TextField {}
        }
    }
}
