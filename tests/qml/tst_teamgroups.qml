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
        name: "TeamGroups"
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

        function row(v, id) {
            let found = null
            tryVerify(() => (found = findChild(v.list, id)) !== null, 5000, id)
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

        function test_groupRowsAndTheirDeletion() {
            const v = groups()
            const system = row(v, "groupRow_g-admin")
            verify(findChild(system, "defaultTag").visible)
            compare(findChild(system, "groupSummary").text, "Luôn đủ quyền")
            compare(findChild(system, "memberCount").text, "1 người")
            verify(!system.swipe.enabled)
            const sale = row(v, "groupRow_g-sales")
            compare(findChild(sale, "groupSummary").text, "2 quyền · Khách chưa có nhãn + VIP")
            compare(findChild(sale, "memberCount").text, "2 người")
            const empty = row(v, "groupRow_g-empty")
            compare(findChild(empty, "groupSummary").text, "0 quyền · Khách chưa có nhãn")
            compare(findChild(empty, "memberCount").text, "0 người")
            verify(findChild(v, "createButton").visible)
            shot(v, "team-groups")

            swipe(empty, -1)
            mouseClick(empty.swipe.rightItem)
            tryVerify(() => findChild(v, "deleteDialog").opened)
            compare(findChild(v, "deleteMessage").text, "“Kho” sẽ bị gỡ khỏi tất cả thành viên đang thuộc nhóm.")
            click(v, "deleteConfirm")
            tryVerify(() => findChild(v.list, "groupRow_g-empty") === null)
        }

        function test_theSystemGroupIsReadOnly() {
            const v = groups()
            click(row(v, "groupRow_g-admin"))
            const editor = findChild(v, "groupEditor")
            tryVerify(() => editor.opened)
            compare(findChild(editor, "sheetTitle").text, "Chỉnh sửa nhóm")
            verify(find(editor, "lockNotice").visible)
            verify(!find(editor, "nameField").enabled)
            verify(!find(editor, "groupPermissions").enabled)
            verify(!find(editor, "groupScope").enabled)
            verify(!findChild(editor, "confirmButton").enabled)
            click(editor, "cancelButton")
            tryVerify(() => !editor.visible)
            compare(SessionHarness.requestCount("PUT", "/api/workspaces/ws-own/groups/g-admin"), 0)
        }

        function test_labelSwitchesKeepTheChoice() {
            const v = groups()
            click(v, "createButton")
            const editor = findChild(v, "groupEditor")
            tryVerify(() => editor.opened)
            compare(findChild(editor, "sheetTitle").text, "Tạo nhóm")
            compare(findChild(editor, "confirmButton").text, "Tạo")
            const form = editor.form.access
            click(editor, "label_lb-c")
            compare(form.labelIds, ["lb-c"])
            click(editor, "label_lb-a")
            compare(form.labelIds, ["lb-c", "lb-a"])
            click(editor, "label_lb-c")
            compare(form.labelIds, ["lb-a"])
            verify(!find(editor, "label_lb-c").checked)
            click(editor, "allCustomersSwitch")
            verify(form.allCustomers)
            tryVerify(() => !find(editor, "label_lb-a").visible)
            click(editor, "allCustomersSwitch")
            compare(form.labelIds, ["lb-a"])
            verify(find(editor, "label_lb-a").checked)
            click(editor, "permission_orders:view")
            type(find(editor, "nameField"), " Kho 2 ")
            shot(editor.contentItem.parent, "team-group-editor")
            click(editor, "confirmButton")
            tryVerify(() => !editor.visible)
            compare(JSON.parse(SessionHarness.lastBody("POST", "/api/workspaces/ws-own/groups")),
                    { name: "Kho 2", permissions: ["orders:view"],
                      data_scope: { all_customers: false, label_ids: ["lb-a"], customer_ids: [] } })
        }
    }
}
