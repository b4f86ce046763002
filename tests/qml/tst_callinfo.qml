import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The call account sheet over a real call engine and session: the workspace, the extension's three looks,
// the failure section, the rotation button's rules, and the rotation itself (one request, also when the
// sheet closes at once; none after "Hủy").
Item {
    id: root
    width: 520
    height: 760

    ShellHarness { id: harness }

    Component {
        id: overlayComponent
        CallOverlay { anchors.fill: parent }
    }

    Component {
        id: profileComponent
        CallOverlay {
            anchors.fill: parent
            property alias profile: profile
            ProfileView { id: profile; anchors.fill: parent }
        }
    }

    TestCase {
        name: "CallInfoSheet"
        when: windowShown

        function initTestCase() {
            harness.make(true) // the "Session" singleton, signed out: no workspace yet
        }

        function init() {
            CallHarness.reset()
        }

        // The sheet as the profile opens it; returns it once its first refresh is over.
        function opened(overlay) {
            CallEngine.info.showing = true
            tryCompare(overlay.infoPopup, "opened", true)
            tryCompare(CallEngine.info, "isLoading", false)
            return findChild(overlay.infoPopup.contentItem, "callInfoSheet")
        }

        function test_stateTable() {
            const overlay = createTemporaryObject(overlayComponent, root)
            // A failed first load: "—", the reason in its own section, no rotation.
            CallHarness.serveAccount("fail")
            let sheet = opened(overlay)
            compare(findChild(sheet, "workspaceValue").text, "—")
            compare(findChild(sheet, "extensionValue").text, "—")
            compare(findChild(sheet, "errorSection").visible, true)
            compare(findChild(sheet, "errorText").text, "Tổng đài đang bảo trì")
            compare(findChild(sheet, "rotateButton").enabled, false)

            // The account loads: the extension, no error section, rotation offered.
            CallEngine.info.showing = false
            tryCompare(overlay.infoPopup, "opened", false)
            CallHarness.serveAccount("ok")
            sheet = opened(overlay)
            compare(findChild(sheet, "extensionValue").text, "101")
            compare(findChild(sheet, "errorSection").visible, false)
            compare(findChild(sheet, "rotateButton").enabled, true)
            compare(findChild(sheet, "extensionProgress").visible, false)
            compare(CallHarness.requestCount("GET", "/api/pbx/credentials"), 2)

            // A later failure keeps the known extension and the rotation.
            CallHarness.holdRotation()
            mouseClick(findChild(sheet, "rotateButton"))
            tryCompare(sheet.confirmDialog, "opened", true)
            mouseClick(findChild(sheet.confirmDialog, "rotateConfirm"))
            tryCompare(CallEngine.info, "isLoading", true)
            compare(findChild(sheet, "extensionProgress").visible, true)
            compare(findChild(sheet, "extensionValue").visible, false)
            compare(findChild(sheet, "rotateButton").enabled, false)
            CallHarness.releaseRotation()
            tryCompare(CallEngine.info, "isLoading", false)
            compare(findChild(sheet, "extensionValue").text, "101")
        }

        function test_failedRotationKeepsTheExtension() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = opened(overlay)
            CallHarness.serveAccount("fail")
            mouseClick(findChild(sheet, "rotateButton"))
            tryCompare(sheet.confirmDialog, "opened", true)
            mouseClick(findChild(sheet.confirmDialog, "rotateConfirm"))
            tryCompare(CallEngine.info, "error", "Tổng đài đang bảo trì")
            tryCompare(CallEngine.info, "isLoading", false)
            compare(findChild(sheet, "extensionValue").text, "101")
            compare(findChild(sheet, "errorSection").visible, true)
            compare(findChild(sheet, "rotateButton").enabled, true)
        }

        function test_reopeningAnsweredFromTheCache() {
            const overlay = createTemporaryObject(overlayComponent, root)
            compare(findChild(opened(overlay), "extensionValue").text, "101")
            mouseClick(findChild(overlay.infoPopup.contentItem, "doneButton"))
            tryCompare(overlay.infoPopup, "opened", false)
            compare(CallEngine.info.showing, false)
            const sheet = opened(overlay)
            compare(findChild(sheet, "extensionValue").text, "101")
            compare(CallHarness.requestCount("GET", "/api/pbx/credentials"), 1)
            compare(sheet.confirmDialog.opened, false)
        }

        function test_failureWithoutAClient() {
            CallHarness.unbind()
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = opened(overlay)
            compare(findChild(sheet, "errorText").text, "Chưa đăng nhập")
            compare(findChild(sheet, "extensionValue").text, "—")
        }

        function test_cancelSendsNothing() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = opened(overlay)
            mouseClick(findChild(sheet, "rotateButton"))
            tryCompare(sheet.confirmDialog, "opened", true)
            compare(sheet.confirmDialog.title, "Cấp lại mật khẩu tổng đài?")
            mouseClick(findChild(sheet.confirmDialog, "rotateCancel"))
            tryCompare(sheet.confirmDialog, "opened", false)
            compare(CallHarness.requestCount("POST", "/api/pbx/credentials/rotate"), 0)
            compare(CallEngine.info.isLoading, false)
        }

        function test_oneRotationEvenWhenClosedAtOnce() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const sheet = opened(overlay)
            CallHarness.holdRotation()
            mouseClick(findChild(sheet, "rotateButton"))
            tryCompare(sheet.confirmDialog, "opened", true)
            mouseClick(findChild(sheet.confirmDialog, "rotateConfirm"))
            mouseClick(findChild(sheet, "doneButton"))
            tryCompare(overlay.infoPopup, "opened", false)
            compare(CallEngine.info.showing, false)
            CallHarness.releaseRotation()
            tryCompare(CallEngine.info, "isLoading", false)
            compare(CallHarness.requestCount("POST", "/api/pbx/credentials/rotate"), 1)
            compare(CallEngine.info.extensionNumber, "101")
            compare(CallEngine.info.error, "")
        }

        // The profile's calls row reads the engine: the extension once known, and it opens this sheet.
        function test_openedFromTheProfile() {
            const overlay = createTemporaryObject(profileComponent, root)
            const row = findChild(overlay.profile, "callsRow")
            compare(findChild(row, "rowDetail").text, "Tự động")
            row.clicked()
            tryCompare(overlay.infoPopup, "opened", true)
            tryCompare(findChild(row, "rowDetail"), "text", "Ext 101")
        }

        function test_workspaceName() {
            verify(harness.signIn())
            const overlay = createTemporaryObject(overlayComponent, root)
            compare(findChild(opened(overlay), "workspaceValue").text, Session.workspaceName)
            verify(Session.workspaceName !== "")
        }
    }
}
