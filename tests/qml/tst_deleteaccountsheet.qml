import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 560
    height: 900

    Component {
        id: sheetComponent
        DeleteAccountSheet {}
    }

    TestCase {
        name: "DeleteAccountSheet"
        when: windowShown

        readonly property string ownerOfTwo: JSON.stringify({
            user: { id: "u-lan", email: "lan@tiembanh.vn", display_name: "Lan" },
            workspaces: [{ id: "ws-own", name: "Tiệm Bánh Lan", owner_id: "u-lan" },
                         { id: "ws-team", name: "Cửa hàng Phố Huế", owner_id: "u-boss" },
                         { id: "ws-2", name: "Bánh <b>Mì</b>", owner_id: "u-lan" }] })
        readonly property string memberOnly: JSON.stringify({
            user: { id: "u-lan", email: "lan@tiembanh.vn" },
            workspaces: [{ id: "ws-team", name: "Cửa hàng Phố Huế", owner_id: "u-boss" },
                         { id: "ws-free", name: "Không chủ" }] })

        // The harness becomes the session before anything reads it.
        function initTestCase() {
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function init() {
            if (Session.phase !== Session.SignedIn)
                verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.browserDeclines = false
        }

        function present() {
            const sheet = createTemporaryObject(sheetComponent, root)
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }

        function child(sheet, name) {
            return findChild(sheet.contentItem.parent, name)
        }

        function type(item, text) {
            item.forceActiveFocus()
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }

        // Scrolls the form until the item shows, as the user would.
        function reveal(sheet, item) {
            const form = child(sheet, "form")
            const y = item.mapToItem(form.contentItem, 0, 0).y
            form.contentY = Math.max(0, Math.min(y - 40, form.contentHeight - form.height))
            verify(TestSupport.nextFrame(form))
        }

        function control(sheet, name) {
            const loader = child(sheet, "confirmControl")
            tryCompare(loader, "status", Loader.Ready)
            return name === undefined ? loader.item : (loader.item.objectName === name ? loader.item : findChild(loader.item, name))
        }

        function test_textsOfTheSheet() {
            const sheet = present()
            compare(child(sheet, "cancelButton").text, "Hủy")
            const texts = []
            const collect = item => {
                if (item.text !== undefined && item.visible)
                    texts.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(sheet.contentItem.parent)
            for (const expected of ["Xóa tài khoản", "Việc này xóa vĩnh viễn tài khoản của bạn và không thể hoàn tác.",
                                    "Điều gì sẽ xảy ra", "• Tài khoản đăng nhập và hồ sơ của bạn bị xóa.",
                                    "• Chứng từ thanh toán gói dịch vụ được giữ lại theo quy định kế toán nhưng không còn gắn với bạn.",
                                    "• Thiết bị này sẽ ngừng nhận thông báo.", "Xác nhận",
                                    "Gõ lại đúng email của tài khoản: lan@tiembanh.vn"])
                verify(texts.includes(expected), expected)
            compare(child(sheet, "emailField").placeholderText, "Nhập email để xác nhận")
        }

        function test_ownedWorkspaceLines_data() {
            return [
                { tag: "owner of one", reply: "", workspace: "ws-own", owned: ["• Tiệm Bánh Lan"] },
                { tag: "owner of two", reply: ownerOfTwo, workspace: "ws-own", owned: ["• Tiệm Bánh Lan", "• Bánh <b>Mì</b>"] },
                { tag: "member only", reply: memberOnly, workspace: "ws-team", owned: [] },
            ]
        }

        function test_ownedWorkspaceLines(data) {
            const replies = data.reply === "" ? [] : [{ method: "POST", path: "/api/auth/login", status: 200, body: data.reply }]
            verify(SessionHarness.signIn("", data.workspace, replies))
            const sheet = present()
            const owner = data.owned.length > 0
            compare(child(sheet, "ownerBullet").visible, owner)
            compare(child(sheet, "othersBullet").visible, owner)
            compare(child(sheet, "memberBullet").visible, !owner)
            if (owner) {
                verify(child(sheet, "ownerBullet").text.includes("<b>quyền chủ được chuyển</b>"))
                compare(child(sheet, "othersBullet").text, "• Bạn sẽ rời khỏi các workspace của người khác.")
            } else {
                compare(child(sheet, "memberBullet").text,
                        "• Bạn sẽ rời khỏi các workspace mình đang tham gia; dữ liệu của các workspace đó vẫn giữ nguyên cho người khác.")
            }
            const column = child(sheet, "ownedWorkspaces")
            const lines = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName === "ownedWorkspace")
                    lines.push(column.children[i])
            }
            compare(lines.map(line => line.text), data.owned)
            for (const line of lines)
                compare(line.textFormat, Text.PlainText)
            if (lines.length === 2)
                tryVerify(() => lines[0].y < lines[1].y)
        }

        function test_controlPerSignInMethod_data() {
            return [
                { tag: "password", provider: "", control: "passwordButton" },
                { tag: "google", provider: "google.com", control: "googleButton",
                  text: "Xác thực bằng Google và xóa tài khoản" },
                { tag: "apple", provider: "apple.com", control: "appleButton" },
            ]
        }

        function test_controlPerSignInMethod(data) {
            verify(SessionHarness.signIn(data.provider, "ws-own"))
            const sheet = present()
            const button = control(sheet, data.control)
            verify(button, data.control)
            if (data.text)
                compare(button.text, data.text)
            compare(control(sheet, "passwordField") !== null, data.provider === "")
        }

        function test_undeterminedMethodOffersNoWayToDelete() {
            Session.signOut()
            verify(SessionHarness.waitUntilSignedOut())
            const sheet = present()
            compare(control(sheet).objectName, "undeterminedText")
            compare(control(sheet).text, "Không xác định được cách đăng nhập. Hãy đăng xuất, đăng nhập lại rồi thử lại.")
        }

        function test_passwordControlNeedsTheEmailAndAPassword() {
            const sheet = present()
            const field = child(sheet, "emailField")
            const button = control(sheet, "passwordButton")
            compare(button.text, "Xóa tài khoản")
            compare(control(sheet, "passwordField").placeholderText, "Mật khẩu")
            verify(!button.enabled)
            type(field, "  LAN@TiemBanh.vn ")
            verify(!button.enabled, "a password is needed too")
            type(control(sheet, "passwordField"), "   ")
            verify(button.enabled, "spaces count as a password")
            field.forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            verify(!button.enabled, "lan@tiembanh.")
        }

        function test_appleButtonDimsUntilTheEmailMatches() {
            verify(SessionHarness.signIn("apple.com", "ws-own"))
            const sheet = present()
            const button = control(sheet, "appleButton")
            compare(button.height, 46)
            compare(button.opacity, 0.4)
            verify(!button.enabled)
            type(child(sheet, "emailField"), "lan@tiembanh.vn")
            compare(button.opacity, 1.0)
            verify(button.enabled)
        }

        function test_cancelledGoogleSignInLeavesNoText() {
            verify(SessionHarness.signIn("google.com", "ws-own"))
            const sheet = present()
            type(child(sheet, "emailField"), "lan@tiembanh.vn")
            SessionHarness.browserDeclines = true
            reveal(sheet, control(sheet, "googleButton"))
            mouseClick(control(sheet, "googleButton"))
            verify(sheet.editor.working)
            verify(child(sheet, "workingOverlay").visible)
            verify(!child(sheet, "cancelButton").enabled)
            compare(sheet.closePolicy, Popup.NoAutoClose)
            tryVerify(() => !sheet.editor.working)
            verify(!child(sheet, "errorText").visible)
            verify(control(sheet, "googleButton").enabled)
            verify(sheet.opened)
            compare(SessionHarness.requestCount("DELETE", "/api/account"), 0)
        }

        function test_failuresShowUnderTheControlAndTheSheetStays_data() {
            return [
                { tag: "wrong password", password: "sai", reply: null,
                  text: "Xác thực không thành công, vui lòng kiểm tra lại mật khẩu" },
                { tag: "the service refuses", password: SessionHarness.accountPassword(),
                  reply: '{"message":"Còn hóa đơn chưa thanh toán"}', text: "Còn hóa đơn chưa thanh toán" },
            ]
        }

        function test_failuresShowUnderTheControlAndTheSheetStays(data) {
            verify(SessionHarness.signIn("", "ws-own"))
            if (data.reply)
                SessionHarness.serve("DELETE", "/api/account", 409, data.reply)
            const sheet = present()
            type(child(sheet, "emailField"), "lan@tiembanh.vn")
            sheet.editor.password = data.password
            const b = control(sheet, "passwordButton")
            reveal(sheet, control(sheet, "passwordButton"))
            mouseClick(control(sheet, "passwordButton"))
            tryVerify(() => child(sheet, "errorText").visible)
            compare(child(sheet, "errorText").text, data.text)
            verify(sheet.opened)
            compare(child(sheet, "emailField").text, "lan@tiembanh.vn")
            compare(sheet.editor.password, data.password)
            compare(Session.phase, Session.SignedIn)
        }

        function test_successClosesTheSheetAndSignsOut() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serveHeld("DELETE", "/api/account", 200, '{"transferred":[],"deleted":[{"name":"Tiệm Bánh Lan"}],"left":1}')
            const sheet = present()
            type(child(sheet, "emailField"), "lan@tiembanh.vn")
            sheet.editor.password = SessionHarness.accountPassword()
            reveal(sheet, control(sheet, "passwordButton"))
            mouseClick(control(sheet, "passwordButton"))
            verify(SessionHarness.waitForRequests("DELETE", "/api/account", 1))
            tryVerify(() => child(sheet, "workingOverlay").visible)
            verify(sheet.opened)
            SessionHarness.releaseHeld()
            tryCompare(sheet, "opened", false)
            verify(!child(sheet, "errorText").visible)
            verify(SessionHarness.waitUntilSignedOut())
            verify(!SessionHarness.accountExists())
            compare(JSON.parse(SessionHarness.lastBody("DELETE", "/api/account")).confirm_email, "lan@tiembanh.vn")
        }
    }
}
