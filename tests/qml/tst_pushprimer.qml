import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The push primer as the main view presents it over a real session: its texts, that only its buttons close
// it, and what each button leaves behind.
Item {
    id: root
    width: 900
    height: 720

    ShellHarness { id: harness }

    Component {
        id: mainComponent
        MainView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "PushPrimer"
        when: windowShown

        // The harness becomes the push coordinator before the sheet uses it.
        function initTestCase() {
            compare(PushHarness.permissionRequests(), 0)
        }

        function init() {
            PushHarness.reset()
        }

        // The main view with the primer on top.
        function presented() {
            harness.make(true)
            verify(harness.signIn())
            const view = createTemporaryObject(mainComponent, root)
            tryCompare(view.controller, "state", MainViewController.Shell)
            harness.session.pushRouter.showPushPrimer = true
            const popup = findChild(view, "pushPrimerPopup")
            tryCompare(popup, "opened", true)
            tryVerify(() => popup.contentItem.item !== null)
            return { view: view, popup: popup, sheet: popup.contentItem.item }
        }

        function texts(item) {
            const out = []
            const collect = it => {
                if (it.text !== undefined && it.visible)
                    out.push(it.text)
                for (let i = 0; i < it.children.length; ++i)
                    collect(it.children[i])
            }
            collect(item)
            return out
        }

        function test_textsOfThePrimer() {
            const p = presented()
            compare(p.sheet.objectName, "pushPrimerSheet")
            const shown = texts(p.sheet)
            for (const text of ["Nhận thông báo tin nhắn mới",
                                "Biết ngay khi khách nhắn đến, kể cả lúc bạn đang không mở ứng dụng",
                                "Bấm vào thông báo để mở đúng cuộc trò chuyện và trả lời khách",
                                "Chỉ gửi thông báo tin nhắn của workspace bạn tham gia. Bạn tắt được bất cứ lúc nào trong Hồ sơ → Thông báo",
                                "Bật thông báo", "Để sau"])
                verify(shown.indexOf(text) >= 0, text)
            // Every symbol it draws is in the symbol table.
            const names = TestSupport.symbolNames()
            for (const name of ["bell.badge.fill", "message.fill", "hand.tap.fill", "lock.fill"])
                verify(names.indexOf(name) >= 0, name)
        }

        function test_onlyItsButtonsCloseIt() {
            const p = presented()
            keyClick(Qt.Key_Escape)
            mouseClick(root, 4, 4)
            waitForRendering(p.sheet)
            compare(p.popup.opened, true)
            compare(harness.session.pushRouter.showPushPrimer, true)
        }

        function test_laterPostponesForSevenDaysAndCloses() {
            const p = presented()
            mouseClick(findChild(p.sheet, "laterButton"))
            tryCompare(p.popup, "visible", false)
            compare(PushHarness.snoozeSecondsFromNow(), 604800)
            compare(PushHarness.permissionRequests(), 0)
            compare(harness.session.pushRouter.showPushPrimer, false)
        }

        function test_enableClosesAndAsksOnce() {
            const p = presented()
            mouseClick(findChild(p.sheet, "enableButton"))
            tryCompare(p.popup, "visible", false)
            tryVerify(() => PushHarness.permissionRequests() === 1)
            compare(PushHarness.permissionRequests(), 1)
            compare(PushHarness.snoozeSecondsFromNow(), -1)
            compare(harness.session.pushRouter.showPushPrimer, false)
        }

        function test_screenshot() {
            const p = presented()
            const window = root.Window.contentItem
            verify(TestSupport.nextFrame(p.sheet))
            let saved = false
            window.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath("push-primer")) })
            tryVerify(() => saved, 5000)
        }
    }
}
