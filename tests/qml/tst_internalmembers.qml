import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The chat's information sheet over a real chat model on the fake service: what a direct chat, a member and
// an admin see, the swipe actions, renaming, adding, muting and leaving.
Item {
    id: root
    width: 700
    height: 900

    InternalChatHarness { id: harness }

    Component {
        id: sheetComponent
        InternalMembersSheet {
            property int leftCount: 0
            onLeft: leftCount++
        }
    }

    TestCase {
        name: "InternalMembers"
        when: windowShown

        function present(chatId, load) {
            const chat = harness.open(chatId, load === undefined ? true : load)
            const sheet = createTemporaryObject(sheetComponent, root, { chat: chat })
            sheet.open()
            tryVerify(() => sheet.opened)
            waitForRendering(sheet.contentItem)
            return sheet
        }

        function shown(sheet, name) {
            const item = findChild(sheet.contentItem, name)
            return item !== null && item.visible
        }

        function memberRow(sheet, id) {
            let found = null
            tryVerify(() => (found = findChild(sheet.contentItem, "member_" + id)) !== null)
            return found
        }

        function test_whatEachMemberSees_data() {
            return [
                { tag: "direct", type: "direct", admins: ["u-lan"], title: "Thông tin", header: "Thành viên",
                  management: false, leave: false, footer: false, swipes: false },
                { tag: "member", type: "group", admins: ["u-an"], title: "Thông tin nhóm", header: "Thành viên (3)",
                  management: false, leave: true, footer: false, swipes: false },
                { tag: "admin", type: "group", admins: ["u-lan", "u-an"], title: "Thông tin nhóm", header: "Thành viên (3)",
                  management: true, leave: true, footer: true, swipes: true },
            ]
        }
        function test_whatEachMemberSees(data) {
            const members = data.type === "direct" ? ["u-lan", "u-an"] : ["u-lan", "u-an", "u-binh"]
            const sheet = present(harness.makeChat(data.type, data.type === "group" ? "Bếp" : "", members, data.admins))
            compare(findChild(sheet.header, "sheetTitle").text, data.title)
            compare(findChild(sheet.contentItem, "membersHeader").text, data.header)
            compare(shown(sheet, "managementSection"), data.management)
            compare(shown(sheet, "leaveRow"), data.leave)
            compare(shown(sheet, "footerHint"), data.footer)
            verify(shown(sheet, "muteSwitch"))

            const me = memberRow(sheet, "u-lan")
            compare(findChild(me, "memberName").text, "Lan (bạn)")
            verify(!me.swipes, "never on the own row")
            const an = memberRow(sheet, "u-an")
            compare(findChild(an, "memberName").text, "Nguyễn An")
            compare(an.swipes, data.swipes)
            compare(findChild(an, "adminBadge").visible, data.admins.indexOf("u-an") >= 0)
        }

        function test_beforeTheFirstLoad() {
            const sheet = present(harness.makeChat("group", "Chưa tải", ["u-lan", "u-an"], ["u-lan"]), false)
            compare(findChild(sheet.contentItem, "membersHeader").text, "Thành viên (0)")
            compare(findChild(sheet.contentItem, "member_u-an"), null)
            verify(shown(sheet, "leaveRow"))
            sheet.chat.startLoad()
            memberRow(sheet, "u-an")
            compare(findChild(sheet.contentItem, "membersHeader").text, "Thành viên (2)")
        }

        function test_swipeActionsRemoveAndChangeRoles() {
            const chatId = harness.makeChat("group", "Quầy", ["u-lan", "u-an", "u-binh", "u-chi"], ["u-lan", "u-an"])
            const sheet = present(chatId)
            const an = memberRow(sheet, "u-an")
            compare(findChild(an, "roleAction").text, "Gỡ quản trị")
            const binh = memberRow(sheet, "u-binh")
            compare(findChild(binh, "roleAction").text, "Đặt quản trị")

            // A swipe from the trailing edge reveals the actions.
            mouseDrag(binh, binh.width - 20, binh.height / 2, -200, 0)
            tryVerify(() => binh.offset < 0)
            findChild(binh, "roleAction").clicked()
            tryVerify(() => findChild(memberRow(sheet, "u-binh"), "adminBadge").visible)
            compare(JSON.parse(harness.lastBody("PATCH", "/api/internal-chats/*/members/*")).role, "admin")

            findChild(memberRow(sheet, "u-an"), "removeAction").clicked()
            tryVerify(() => findChild(sheet.contentItem, "member_u-an") === null)
            compare(harness.memberIds(chatId), ["u-lan", "u-binh", "u-chi"])

            // A full swipe removes at once.
            const chi = memberRow(sheet, "u-chi")
            mouseDrag(chi, chi.width - 10, chi.height / 2, -chi.width + 20, 0)
            tryVerify(() => findChild(sheet.contentItem, "member_u-chi") === null)
            compare(harness.memberIds(chatId), ["u-lan", "u-binh"])
        }

        // Every swipe action is also in the row's context menu, reached by a secondary click and by the menu
        // key, with the same titles; the revealed actions show their whole titles.
        function test_contextMenuOffersTheSwipeActions() {
            const chatId = harness.makeChat("group", "Kho", ["u-lan", "u-an", "u-binh"], ["u-lan", "u-an"])
            const sheet = present(chatId)
            const binh = memberRow(sheet, "u-binh")
            const swipeTitles = ["roleAction", "removeAction"].map(name => findChild(binh, name).text)
            compare(swipeTitles, ["Đặt quản trị", "Xóa"])
            for (const name of ["roleAction", "removeAction"]) {
                const action = findChild(binh, name)
                verify(action.contentItem.implicitWidth <= action.availableWidth, name + " fits its title")
            }

            // The hint under the list names the secondary click, not only a swipe a mouse seldom makes.
            compare(findChild(sheet.contentItem, "footerHint").text,
                    "Nhấp chuột phải vào một thành viên (hoặc kéo sang trái) để xóa hoặc đổi quyền quản trị.")
            const menu = findChild(binh, "memberMenu")
            mouseClick(binh, binh.width / 2, binh.height / 2, Qt.RightButton)
            tryVerify(() => menu.opened)
            const menuTitles = []
            for (let i = 0; i < menu.count; ++i)
                menuTitles.push(menu.itemAt(i).text)
            compare(menuTitles, swipeTitles)
            mouseClick(menu.itemAt(0))
            tryVerify(() => findChild(memberRow(sheet, "u-binh"), "adminBadge").visible)
            compare(JSON.parse(harness.lastBody("PATCH", "/api/internal-chats/*/members/*")).role, "admin")
            tryVerify(() => !menu.visible)

            // The keyboard: the row takes focus and the menu key opens the same menu.
            const an = memberRow(sheet, "u-an")
            const anMenu = findChild(an, "memberMenu")
            an.forceActiveFocus()
            keyClick(Qt.Key_Menu)
            tryVerify(() => anMenu.opened)
            compare(anMenu.itemAt(0).text, findChild(an, "roleAction").text)
            compare(anMenu.itemAt(1).text, "Xóa")
            mouseClick(anMenu.itemAt(1))
            tryVerify(() => findChild(sheet.contentItem, "member_u-an") === null)

            // The own row has no actions, and so no menu.
            const me = memberRow(sheet, "u-lan")
            mouseClick(me, me.width / 2, me.height / 2, Qt.RightButton)
            verify(!findChild(me, "memberMenu").visible)
        }

        function test_renamePrefillsAndSendsAsTyped() {
            const chatId = harness.makeChat("group", "", ["u-lan", "u-an"], ["u-lan"])
            const sheet = present(chatId)
            findChild(sheet.contentItem, "renameRow").clicked()
            compare(sheet.newName, "Nhóm")
            const prompt = findChild(sheet, "renamePrompt")
            tryVerify(() => prompt.opened)
            compare(findChild(prompt.contentItem, "renameField").text, "Nhóm")
            sheet.newName = "  "
            findChild(prompt.footer, "renameSave").clicked()
            tryVerify(() => !sheet.renaming)
            tryVerify(() => harness.requestCount("PATCH", "/api/internal-chats/*") === 1)
            compare(JSON.parse(harness.lastBody("PATCH", "/api/internal-chats/*")).name, "  ")
        }

        function test_addingExcludesTheMembers() {
            const chatId = harness.makeChat("group", "Thêm", ["u-lan", "u-an"], ["u-lan"])
            const sheet = present(chatId)
            findChild(sheet.contentItem, "addRow").clicked()
            let picker = null
            tryVerify(() => (picker = findChild(sheet, "peoplePicker")) !== null && picker.opened && !picker.picker.loading)
            compare(picker.picker.visible.map(p => p.id), ["u-binh", "u-chi", "u-dung", "u-em", "u-giang", "u-hoa"])
            picker.picker.toggle("u-chi")
            findChild(picker.header, "confirmButton").clicked()
            tryVerify(() => !sheet.adding)
            memberRow(sheet, "u-chi")
            compare(harness.memberIds(chatId), ["u-lan", "u-an", "u-chi"])
        }

        function test_muteMovesOnlyAfterSuccess() {
            const sheet = present(harness.makeChat("direct", "", ["u-lan", "u-dung"], []))
            const toggle = findChild(sheet.contentItem, "muteSwitch")
            verify(!toggle.checked)
            harness.hold("PUT", "/api/internal-chats/*/mute")
            mouseClick(toggle)
            verify(harness.waitForRequests("PUT", "/api/internal-chats/*/mute", 1))
            verify(!toggle.checked, "still the model's flag")
            harness.release()
            tryVerify(() => toggle.checked)

            harness.fail("PUT", "/api/internal-chats/*/mute", 500, "Không đổi được")
            mouseClick(toggle)
            tryCompare(sheet.chat, "errorMessage", "Không đổi được")
            verify(toggle.checked)
            harness.fail("PUT", "/api/internal-chats/*/mute", 0, "")
        }

        function test_leaveClosesThenTells() {
            const chatId = harness.makeChat("group", "Rời", ["u-lan", "u-an"], ["u-an"])
            const sheet = present(chatId)
            harness.fail("DELETE", "/api/internal-chats/*/members/*", 403, "Không rời được")
            findChild(sheet.contentItem, "leaveRow").clicked()
            const prompt = findChild(sheet, "leavePrompt")
            tryVerify(() => prompt.opened)
            findChild(prompt.footer, "leaveConfirm").clicked()
            tryCompare(sheet.chat, "errorMessage", "Không rời được")
            verify(sheet.visible)
            compare(sheet.leftCount, 0)

            harness.fail("DELETE", "/api/internal-chats/*/members/*", 0, "")
            findChild(sheet.contentItem, "leaveRow").clicked()
            tryVerify(() => prompt.opened)
            findChild(prompt.footer, "leaveConfirm").clicked()
            tryCompare(sheet, "leftCount", 1)
            verify(!sheet.visible)
            compare(harness.requestCount("DELETE", "/api/internal-chats/" + chatId + "/members/u-lan"), 2)
        }
    }
}
