import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 480
    height: 900

    Component {
        id: membersComponent
        MembersView { anchors.fill: parent }
    }
    Component {
        id: groupsComponent
        GroupsView { anchors.fill: parent }
    }
    Component {
        id: profileComponent
        ProfileView { anchors.fill: parent }
    }

    TestCase {
        name: "TeamMembers"
        when: windowShown

        // "ws-own" is the user's own workspace; in "ws-team" she manages members and groups through a group.
        function signIn(workspace, userManages) {
            verify(SessionHarness.signIn("", workspace))
            SessionHarness.serveTeam(workspace, userManages === undefined ? true : userManages)
            if (workspace !== "ws-own") {
                // The permissions again, now from the team store.
                Session.selectWorkspace(workspace)
                tryVerify(() => Session.can("members:manage") === (userManages !== false))
            }
        }

        function members(workspace, userManages) {
            signIn(workspace || "ws-own", userManages)
            const v = createTemporaryObject(membersComponent, root)
            verify(v)
            tryVerify(() => v.model !== null && v.model.memberCount > 0 && v.model.labels.length > 0)
            return v
        }

        function groups(workspace) {
            signIn(workspace || "ws-own")
            const v = createTemporaryObject(groupsComponent, root)
            verify(v)
            tryVerify(() => v.model !== null && v.model.groupCount > 0 && v.model.labels.length > 0)
            return v
        }

        // A row the list shows now. The list hands the rows it no longer shows to its pool, where they stay in
        // its content with the name of the member they showed last: the shown rows are asked for by index.
        function shownRow(v, id) {
            for (let i = 0; i < v.list.count; ++i) {
                const item = v.list.itemAtIndex(i)
                if (item && item.objectName === id)
                    return item
            }
            return null
        }

        function row(v, id) {
            let found = null
            tryVerify(() => (found = shownRow(v, id)) !== null, 5000, id)
            return found
        }

        // Repeated rows of a sheet are found from its content item, not from the popup itself.
        function find(item, name) {
            return findChild(item, name) || (item.contentItem ? findChild(item.contentItem, name) : null)
        }

        // A sheet's rows may lie below its fold: they are clicked through their signal, as a tap would.
        function click(item, name) {
            const child = name ? find(item, name) : item
            verify(child, name)
            verify(child.visible, (name || "item") + " is visible")
            if (item.contentItem && item.opened !== undefined)
                child.clicked()
            else
                mouseClick(child)
        }

        function type(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }

        // Drags a row open: 1 shows its leading action, -1 its trailing one.
        function swipe(row, side) {
            tryVerify(() => row.swipe.position === 0, 5000, "closed")
            mouseDrag(row, row.width / 2, row.height / 2, side * row.width * 0.45, 0)
            tryVerify(() => row.swipe.position === side, 5000, "swipe at " + row.swipe.position)
        }

        function shot(item, name) {
            // A few frames, so that the switches' handles have slid to where their values put them.
            for (let frame = 0; frame < 30; ++frame)
                verify(TestSupport.nextFrame(item))
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved)
        }

        function test_aManagerSeesTheOwnerRowAndAPendingInvitation() {
            const v = members()
            verify(findChild(v, "inviteButton").visible)
            const owner = row(v, "memberRow_m-1")
            verify(findChild(owner, "ownerTag").visible)
            compare(findChild(owner, "ownerTag").text, "Chủ workspace")
            compare(findChild(owner, "ownerTag").color, Qt.color("#af52de"))
            verify(!findChild(owner, "chevron").visible)
            verify(!owner.swipe.enabled)
            click(owner)
            verify(!findChild(v, "memberEditor").visible, "the owner's row opens nothing")

            const invited = row(v, "memberRow_m-3")
            compare(findChild(invited, "memberName").text, "an@gmail.com")
            compare(findChild(invited, "memberEmail").text, "an@gmail.com")
            verify(findChild(invited, "pendingTag").visible)
            compare(findChild(invited, "pendingTag").text, "Chờ xác nhận")
            verify(invited.swipe.enabled)
            shot(v, "team-members")

            // "Gửi lại" sends and says so.
            swipe(invited, 1)
            verify(invited.swipe.leftItem.visible)
            mouseClick(invited.swipe.leftItem)
            tryCompare(findChild(v, "noticeDialog"), "opened", true)
            compare(findChild(v, "noticeText").text, "Đã gửi lại lời mời tới an@gmail.com")
            verify(!findChild(v, "copyLinkButton").visible)
            click(v, "noticeClose")
            tryVerify(() => !v.screen.hasNotice)

            // "Xóa" only asks; the dialog's "Xóa" removes.
            swipe(invited, -1)
            verify(invited.swipe.rightItem.visible)
            mouseClick(invited.swipe.rightItem)
            tryVerify(() => findChild(v, "removeDialog").opened)
            compare(SessionHarness.requestCount("DELETE", "/api/workspaces/ws-own/members/m-3"), 0)
            click(v, "removeConfirm")
            tryVerify(() => shownRow(v, "memberRow_m-3") === null)
            compare(SessionHarness.requestCount("DELETE", "/api/workspaces/ws-own/members/m-3"), 1)
        }

        // A row swiped open whose member goes is handed, closed, to the next member the list shows.
        function test_aRowHandedOverShowsItsNewMemberClosed() {
            const v = members()
            const invited = row(v, "memberRow_m-3")
            swipe(invited, -1)
            v.screen.remove("m-3")
            tryVerify(() => shownRow(v, "memberRow_m-3") === null)

            click(v, "inviteButton")
            const sheet = findChild(v, "inviteSheet")
            tryVerify(() => sheet.opened)
            type(find(sheet, "emailField"), "binh@shop.vn")
            mouseClick(findChild(sheet, "confirmButton"))
            tryVerify(() => !sheet.visible)
            tryCompare(findChild(v, "noticeDialog"), "opened", true)
            click(v, "noticeClose")
            tryVerify(() => !findChild(v, "noticeDialog").visible)
            let fresh = null
            tryVerify(() => {
                for (let i = 0; i < v.list.count; ++i) {
                    const item = v.list.itemAtIndex(i)
                    if (item && findChild(item, "memberEmail").text === "binh@shop.vn")
                        fresh = item
                }
                return fresh !== null
            })
            verify(fresh === invited, "the row the removed invitation left")
            tryCompare(fresh.swipe, "position", 0, 5000, "closed")
            compare(findChild(fresh, "memberName").text, "binh@shop.vn")
            verify(findChild(fresh, "pendingTag").visible)
            verify(fresh.swipe.enabled)
            // Opened again, it acts for its new member.
            swipe(fresh, 1)
            mouseClick(fresh.swipe.leftItem)
            tryCompare(findChild(v, "noticeDialog"), "opened", true)
            compare(findChild(v, "noticeText").text, "Đã gửi lại lời mời tới binh@shop.vn")
            click(v, "noticeClose")
        }

        function test_aNonManagerOnlySeesTheRows() {
            const v = members("ws-team", false)
            verify(!findChild(v, "inviteButton").visible)
            const minh = row(v, "memberRow_m-2")
            verify(findChild(minh, "chevron").visible)
            verify(!minh.swipe.enabled)
            verify(!row(v, "memberRow_m-3").swipe.enabled)
            click(minh)
            verify(!findChild(v, "memberEditor").visible)
        }

        function test_invitationsAndTheirNotices() {
            const v = members()
            click(v, "inviteButton")
            const sheet = findChild(v, "inviteSheet")
            tryVerify(() => sheet.opened)
            const invite = findChild(sheet, "confirmButton")
            verify(!invite.enabled)
            const field = find(sheet, "emailField")
            type(field, "Binh@Shop")
            verify(!invite.enabled, "no dot after the at sign")
            type(field, ".vn")
            verify(invite.enabled)
            click(sheet, "group_g-sales")
            compare(sheet.form.groupIds, ["g-sales"])
            shot(sheet.contentItem.parent, "team-invite")
            mouseClick(invite)
            tryVerify(() => !sheet.visible)
            compare(JSON.parse(SessionHarness.lastBody("POST", "/api/workspaces/ws-own/invite")),
                    { email: "binh@shop.vn", group_ids: ["g-sales"] })
            tryCompare(findChild(v, "noticeDialog"), "opened", true)
            compare(findChild(v, "noticeText").text,
                    "Đã gửi lời mời. Link mời (nếu email chưa tới):\nhttps://app.marovelle.vn/join/new-1")
            click(v, "copyLinkButton")
            compare(SessionHarness.clipboardText(), "https://app.marovelle.vn/join/new-1")
            tryVerify(() => !findChild(v, "noticeDialog").visible)

            SessionHarness.setNextInviteUrl("")
            click(v, "inviteButton")
            tryVerify(() => sheet.opened)
            compare(find(sheet, "emailField").text, "", "each opening starts empty")
            type(find(sheet, "emailField"), "chi@shop.vn")
            mouseClick(findChild(sheet, "confirmButton"))
            tryCompare(findChild(v, "noticeDialog"), "opened", true)
            compare(findChild(v, "noticeText").text, "Đã thêm thành viên vào workspace.")
            verify(!findChild(v, "copyLinkButton").visible)
            click(v, "noticeClose")
        }

        function test_anEmptyListShowsTheErrorAndAFilledOneTheAlert() {
            signIn("ws-own")
            SessionHarness.serve("GET", "/api/workspaces/ws-own/members", 500, '{"message":"Máy chủ bận"}')
            const v = createTemporaryObject(membersComponent, root)
            tryVerify(() => v.model !== null && v.model.hasError)
            verify(findChild(v, "errorState").visible)
            compare(findChild(findChild(v, "errorState"), "message").text, "Máy chủ bận")
            verify(!findChild(v, "errorAlert").visible)

            SessionHarness.serveTeam("ws-own", true)
            click(v, "retryButton")
            tryVerify(() => v.model.memberCount > 0 && !v.model.hasError)
            verify(!findChild(v, "errorState").visible)

            SessionHarness.serve("GET", "/api/workspaces/ws-own/members", 500, '{"message":"Máy chủ bận"}')
            v.screen.refresh()
            tryCompare(findChild(v, "errorAlert"), "opened", true)
            verify(!findChild(v, "errorState").visible)
            compare(findChild(findChild(v, "errorAlert"), "errorText").text, "Máy chủ bận")
            click(findChild(v, "errorAlert"), "errorClose")
            tryVerify(() => !v.model.hasError)
        }

        function test_theMemberEditorSendsWhatItDoesNotShowUnchanged() {
            const v = members()
            click(row(v, "memberRow_m-2"))
            const editor = findChild(v, "memberEditor")
            tryVerify(() => editor.opened)
            compare(find(editor, "editorName").text, "Trần Văn Minh")
            verify(find(editor, "group_g-sales").checked)
            verify(find(editor, "permission_inbox:reply").checked)
            verify(find(editor, "label_lb-c").checked)
            shot(editor.contentItem.parent, "team-member-editor")
            click(editor, "confirmButton")
            tryVerify(() => !editor.visible)
            const body = JSON.parse(SessionHarness.lastBody("PUT", "/api/workspaces/ws-own/members/m-2"))
            compare(body.group_ids.sort(), ["g-gone", "g-sales"])
            compare(body.permissions.sort(), ["inbox:reply", "legacy:slug"])
            compare(body.data_scope, { all_customers: false, label_ids: ["lb-c"], customer_ids: ["c-7"] })
        }

        function test_losingMembersManagementHidesTheProfileRow() {
            signIn("ws-team")
            const profile = createTemporaryObject(profileComponent, root)
            tryVerify(() => findChild(profile, "membersRow") !== null && findChild(profile, "membersRow").visible)
            click(profile, "membersRow")
            let v = null
            tryVerify(() => (v = findChild(profile.stack, "membersView")) !== null && v.model !== null
                            && v.model.memberCount > 0 && v.StackView.status === StackView.Active)
            click(row(v, "memberRow_m-1"))
            const editor = findChild(v, "memberEditor")
            tryVerify(() => editor.opened)
            click(editor, "group_g-managers")
            click(editor, "confirmButton")
            tryVerify(() => !Session.can("members:manage"))
            tryVerify(() => !editor.visible)
            tryVerify(() => !findChild(profile, "membersRow").visible)
            verify(!v.canManage)
        }
    }
}
