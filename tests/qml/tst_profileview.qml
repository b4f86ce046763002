import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 480
    height: 960

    readonly property string profileUrl: "qrc:/qt/qml/Marovelle/profile/ProfileView.qml"

    Component {
        id: profileComponent
        ProfileView { anchors.fill: parent }
    }
    Component {
        id: stackComponent
        StackView { anchors.fill: parent }
    }
    Component {
        id: loaderComponent
        Loader { anchors.fill: parent }
    }
    Component {
        id: feedComponent
        QtObject { property int totalMessages: 0 }
    }
    Component {
        id: callsComponent
        QtObject {
            property QtObject info: QtObject {
                property var extensionNumber: null
                property bool showing: false
            }
        }
    }

    TestCase {
        name: "ProfileView"
        when: windowShown

        // The user owns "ws-own" (every permission); in "ws-team" they may use the inbox and orders only.
        function initTestCase() {
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function init() {
            if (Session.phase !== Session.SignedIn || Session.workspaceId !== "ws-own")
                verify(SessionHarness.signIn("", "ws-own"))
            // Past any refresh interval of an earlier test.
            SessionHarness.advanceClock(60000)
        }

        function view(properties) {
            const v = createTemporaryObject(profileComponent, root, properties || {})
            verify(v)
            tryVerify(() => findChild(v, "profileList") !== null)
            return v
        }

        function click(v, name) {
            const item = findChild(v, name)
            verify(item, name)
            verify(item.visible, name + " is visible")
            mouseClick(item)
        }

        function type(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }

        function test_accountSectionAndVersion() {
            const v = view()
            compare(findChild(v, "title").text, "Nguyễn Thị Lan")
            compare(findChild(v, "email").text, "lan@tiembanh.vn")
            const avatar = findChild(v, "avatar")
            compare(avatar.name, "Nguyễn Thị Lan")
            compare(avatar.size, 64)
            verify(/^Phiên bản [0-9.]+ \([0-9]+\)$/.test(findChild(v, "versionLine").text), findChild(v, "versionLine").text)
            compare(findChild(findChild(v, "renameRow"), "rowText").text, "Đổi tên của tôi")
            compare(findChild(findChild(v, "signOutRow"), "rowText").text, "Đăng xuất")
            compare(findChild(findChild(v, "deleteAccountRow"), "rowText").text, "Xóa tài khoản")
        }

        function test_workspacesInOrderWithTheSelectedOneChecked() {
            const v = view()
            verify(findChild(v, "workspaceSection").visible)
            const own = findChild(v, "workspaceRow_ws-own")
            const team = findChild(v, "workspaceRow_ws-team")
            compare(own.text, "Tiệm Bánh Lan")
            compare(team.text, "Cửa hàng Phố Huế")
            tryVerify(() => own.y < team.y)
            verify(findChild(own, "rowCheckmark").visible)
            verify(!findChild(team, "rowCheckmark").visible)

            const members = () => SessionHarness.requestCount("GET", "/api/workspaces/ws-team/members")
            const before = members()
            mouseClick(team)
            tryCompare(Session, "workspaceId", "ws-team")
            tryVerify(() => findChild(team, "rowCheckmark").visible)
            tryVerify(() => members() === before + 1)
            // Tapping the selected workspace selects it again.
            mouseClick(team)
            tryVerify(() => members() === before + 2)
        }

        function test_oneWorkspaceShowsNoWorkspaceSection() {
            const v = view()
            SessionHarness.serve("POST", "/api/auth/login", 200,
                '{"user":{"id":"u-lan","email":"lan@tiembanh.vn"},"workspaces":[{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan"}]}')
            v.editor.refresh()
            tryVerify(() => !findChild(v, "workspaceSection").visible)
        }

        function test_administrationLinksFollowThePermissions_data() {
            const onlyGroups = '[{"user":{"id":"u-lan"},"permissions":["groups:manage"],"groups":[]}]'
            const onlyMembers = '[{"user":{"id":"u-lan"},"permissions":[],"groups":[{"permissions":["members:manage"]}]}]'
            return [
                { tag: "the owner", workspace: "ws-own", members: "", section: true, membersLink: true, groupsLink: true },
                { tag: "neither permission", workspace: "ws-team", members: "", section: false },
                { tag: "groups only", workspace: "ws-team", members: onlyGroups, section: true, membersLink: false, groupsLink: true },
                { tag: "members through a group", workspace: "ws-team", members: onlyMembers, section: true, membersLink: true, groupsLink: false },
            ]
        }

        function test_administrationLinksFollowThePermissions(data) {
            const replies = data.members === "" ? []
                : [{ method: "GET", path: "/api/workspaces/*/members", status: 200, body: data.members }]
            verify(SessionHarness.signIn("", data.workspace, replies))
            const v = view()
            compare(findChild(v, "adminSection").visible, data.section)
            if (data.section) {
                compare(findChild(v, "membersRow").visible, data.membersLink)
                compare(findChild(v, "groupsRow").visible, data.groupsLink)
                compare(findChild(findChild(v, "groupsRow"), "rowText").text, "Nhóm & phân quyền")
                compare(findChild(findChild(v, "membersRow"), "rowText").text, "Thành viên")
            }
        }

        function test_callsRowShowsTheExtension() {
            let v = view()
            compare(findChild(findChild(v, "callsRow"), "rowDetail").text, "Tự động")
            const calls = createTemporaryObject(callsComponent, root)
            v = view({ callEngine: calls })
            const detail = findChild(findChild(v, "callsRow"), "rowDetail")
            compare(detail.text, "Tự động")
            calls.info.extensionNumber = "101"
            compare(detail.text, "Ext 101")
            click(v, "callsRow")
            verify(calls.info.showing)
        }

        function test_unreadBadge_data() {
            return [
                { tag: "no unread model", total: -1, shown: false },
                { tag: "nothing unread", total: 0, shown: false },
                { tag: "150 unread, not capped", total: 150, shown: true, text: "150" },
            ]
        }

        function test_unreadBadge(data) {
            const feed = data.total < 0 ? null : createTemporaryObject(feedComponent, root, { totalMessages: data.total })
            const v = view({ feed: feed })
            const row = findChild(v, "notificationsRow")
            compare(findChild(row, "rowText").text, "Thông báo")
            compare(findChild(row, "rowBadge").visible, data.shown)
            if (data.shown)
                compare(findChild(row, "rowBadgeText").text, data.text)
        }

        function test_theNotificationsRowOpensTheNotificationsScreen() {
            PushHarness.reset() // the notifications screen reads the push coordinator
            const v = view()
            click(v, "notificationsRow")
            tryCompare(v.stack, "depth", 2)
            compare(v.stack.currentItem.objectName, "notificationsView")
            compare(v.stack.currentItem.title, "Thông báo")
        }

        function test_rename() {
            const v = view()
            click(v, "renameRow")
            const dialog = findChild(v, "renameDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Đổi tên của tôi")
            const field = findChild(v, "nameField")
            compare(field.text, "Nguyễn Thị Lan")
            compare(field.placeholderText, "Tên hiển thị")
            field.selectAll()
            keyClick(Qt.Key_Delete)
            type(field, "  Lan   Anh ")
            click(v, "renameSave")
            tryVerify(() => SessionHarness.requestCount("PATCH", "/api/auth/me") === 1)
            compare(JSON.parse(SessionHarness.lastBody("PATCH", "/api/auth/me")).display_name, "Lan Anh")
            tryCompare(findChild(v, "title"), "text", "Lan Anh")
            tryCompare(dialog, "opened", false)

            // Refused before any request: the failure alert shows the session's words.
            click(v, "renameRow")
            tryCompare(dialog, "opened", true)
            compare(field.text, "Lan Anh")
            field.selectAll()
            keyClick(Qt.Key_Delete)
            type(field, "   ")
            click(v, "renameSave")
            const failed = findChild(v, "renameFailedDialog")
            tryCompare(failed, "opened", true)
            compare(failed.title, "Không đổi được tên")
            compare(findChild(v, "renameFailedMessage").text, "Tên không được để trống và tối đa 60 ký tự")
            compare(SessionHarness.requestCount("PATCH", "/api/auth/me"), 1)
            click(v, "renameFailedClose")
            tryCompare(failed, "opened", false)
            verify(!v.editor.hasRenameError)

            // "Hủy" only closes; the next rename starts from the current name again.
            click(v, "renameRow")
            tryCompare(dialog, "opened", true)
            compare(field.text, "Lan Anh")
            click(v, "renameCancel")
            tryCompare(dialog, "opened", false)
            compare(SessionHarness.requestCount("PATCH", "/api/auth/me"), 1)
        }

        function test_showingRefreshesAtMostEveryFiveSecondsAndPullingAlways() {
            const logins = () => SessionHarness.requestCount("POST", "/api/auth/login")
            const before = logins()
            const v = view()
            tryVerify(() => logins() === before + 1)
            // Hidden (another tab) and shown again within 5 s: no new request.
            v.visible = false
            SessionHarness.advanceClock(4000)
            v.visible = true

            // Pulling always asks. Its request, seen at the service after the one the showing would have
            // made, shows that the showing made none.
            SessionHarness.serveHeld("POST", "/api/auth/login", 200, JSON.stringify({
                user: { id: "u-lan", email: "lan@tiembanh.vn", display_name: "Nguyễn Thị Lan" },
                workspaces: [{ id: "ws-own", name: "Tiệm Bánh Lan", owner_id: "u-lan" },
                             { id: "ws-team", name: "Cửa hàng Phố Huế", owner_id: "u-boss" }] }))
            const flick = findChild(v, "profileFlick")
            mouseDrag(flick, flick.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => v.editor.refreshing)
            verify(SessionHarness.waitForRequests("POST", "/api/auth/login", before + 2))
            verify(findChild(v, "refreshIndicator").running)
            SessionHarness.releaseHeld()
            tryVerify(() => !v.editor.refreshing)
            compare(logins(), before + 2)

            // Five seconds after the last refresh, showing asks again.
            v.visible = false
            SessionHarness.advanceClock(5000)
            v.visible = true
            tryVerify(() => logins() === before + 3)
        }

        function test_signOutAtOnce() {
            const v = view()
            click(v, "signOutRow")
            verify(SessionHarness.waitUntilSignedOut())
        }

        function test_deleteAccountOnlyOpensTheSheet() {
            const v = view()
            click(v, "deleteAccountRow")
            verify(v.showDelete)
            tryCompare(v.deleteSheet, "opened", true)
            compare(Session.phase, Session.SignedIn)
            compare(SessionHarness.requestCount("DELETE", "/api/account"), 0)
            v.deleteSheet.editor.typedEmail = "lan@"
            mouseClick(findChild(v.deleteSheet.contentItem.parent, "cancelButton"))
            tryVerify(() => !v.showDelete)
            // Every presentation starts afresh.
            click(v, "deleteAccountRow")
            tryCompare(v.deleteSheet, "opened", true)
            compare(v.deleteSheet.editor.typedEmail, "")
            v.deleteSheet.close()
            tryVerify(() => !v.showDelete)
        }

        function test_worksPushedOnAStackOrInALoader() {
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(profileUrl)
            tryVerify(() => stack.currentItem && findChild(stack.currentItem, "title") !== null)
            compare(findChild(stack.currentItem, "title").text, "Nguyễn Thị Lan")
            stack.destroy()

            const loader = createTemporaryObject(loaderComponent, root)
            loader.source = profileUrl
            tryCompare(loader, "status", Loader.Ready)
            tryVerify(() => findChild(loader.item, "title") !== null)
            compare(findChild(loader.item, "email").text, "lan@tiembanh.vn")
        }

        // The notifications screen asks for the test notification through the session; the root view's
        // alert shows the notice.
        function test_testPushNotices_data() {
            return [
                { tag: "none sent", reply: '{"total":2,"sent":0}', notice: "Máy chủ không gửi được thông báo tới thiết bị nào." },
                { tag: "three sent", reply: '{"total":3,"sent":3}',
                  notice: "Đã gửi thông báo thử tới 3 thiết bị. Nếu không thấy, kiểm tra Cài đặt → Thông báo." },
            ]
        }

        function test_testPushNotices(data) {
            Session.dismissNotice()
            SessionHarness.serve("POST", "/api/devices/test", 200, data.reply)
            Session.startTestPush()
            tryCompare(Session, "notice", data.notice)
        }
    }
}
