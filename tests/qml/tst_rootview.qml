import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The root view over a real session: the screen of each phase and the session's notice above it.
Item {
    id: root
    width: 1000
    height: 800

    ShellHarness { id: harness }

    Component {
        id: rootComponent
        RootView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "RootView"
        when: windowShown

        function screenOf(view) { return findChild(view, "rootScreen").item }

        function test_loadingThenSignInThenTheMainViewAndBack() {
            harness.make(true)
            const view = createTemporaryObject(rootComponent, root)
            // Until the session has decided: only the progress indicator, filling the window, and no notice
            // dialog built while there is no notice.
            verify(findChild(view, "noticeAlert") === null)
            const loading = screenOf(view)
            compare(loading.objectName, "loadingScreen")
            compare(loading.width, view.width)
            compare(loading.height, view.height)
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "loginView")

            verify(harness.signIn())
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "mainView")
            const main = screenOf(view)

            harness.session.signOut()
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "loginView")
            verify(findChild(view, "mainView") === null)

            verify(harness.signIn())
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "mainView")
            verify(screenOf(view) !== main) // a new main view, built from scratch
        }

        function test_theLoadingText() {
            harness.make(true)
            const view = createTemporaryObject(rootComponent, root)
            const texts = []
            const walk = item => {
                if (!item)
                    return
                if (item.text !== undefined)
                    texts.push(item.text)
                const children = item.children || []
                for (let i = 0; i < children.length; ++i)
                    walk(children[i])
            }
            walk(screenOf(view))
            verify(texts.indexOf("Đang tải…") >= 0, texts.join("|"))
        }

        function test_withoutIdentityConfigurationTheSignInScreenShows() {
            harness.make(false)
            const view = createTemporaryObject(rootComponent, root)
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "loginView")
            verify(findChild(screenOf(view), "configurationWarning").visible)
        }

        function test_anExpiredSessionShowsItsNoticeOverTheSignInScreen() {
            harness.make(true)
            const view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "mainView")

            harness.expireSession()
            harness.session.retrySync()
            tryVerify(() => screenOf(view) && screenOf(view).objectName === "loginView", 5000)
            tryVerify(() => findChild(view, "noticeAlert") && findChild(view, "noticeAlert").opened)
            const alert = findChild(view, "noticeAlert")
            compare(alert.title, "Thông báo")
            compare(findChild(alert.contentItem, "noticeText").text,
                    "Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại.")
            const close = findChild(alert.footer, "noticeClose")
            compare(close.text, "Đóng")
            mouseClick(close)
            tryVerify(() => !alert.visible)
            compare(harness.session.notice, "")
        }

        function test_escapeDismissesTheNoticeToo() {
            harness.make(true)
            const view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            harness.expireSession()
            harness.session.retrySync()
            tryVerify(() => findChild(view, "noticeAlert") && findChild(view, "noticeAlert").opened, 5000)
            const alert = findChild(view, "noticeAlert")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !alert.visible)
            compare(harness.session.notice, "")
        }
    }
}
