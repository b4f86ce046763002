import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The sign-in screen over a real session against the fake identity service.
Item {
    id: root
    width: 800
    height: 900

    ShellHarness { id: harness }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: loginComponent
        LoginView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        name: "SignIn"
        when: windowShown

        function child(view, name) { return findChild(view, name) }

        function makeView(configured) {
            harness.make(configured)
            harness.session.start()
            tryCompare(harness.session, "phase", AppSession.SignedOut)
            return createTemporaryObject(loginComponent, root)
        }

        function test_texts() {
            const view = makeView(true)
            const texts = []
            const walk = item => {
                if (!item)
                    return
                if (item.text !== undefined && item.visible && item.text !== "")
                    texts.push(item.text)
                const children = item.children || []
                for (let i = 0; i < children.length; ++i)
                    walk(children[i])
                if (item.contentItem) walk(item.contentItem)
            }
            walk(view)
            for (const expected of ["Marovelle", "Chăm sóc khách hàng đa kênh", "Đăng nhập bằng Google",
                                    "Dùng email và mật khẩu", "Đăng nhập bằng tài khoản Marovelle của bạn."])
                verify(texts.indexOf(expected) >= 0, expected)
            verify(!child(view, "configurationWarning").visible)
            verify(!child(view, "emailField").visible)
            verify(!child(view, "errorLine").visible)
            verify(!child(view, "noticeLine").visible)
        }

        function test_withoutConfigurationTheWarningShowsAndGoogleSaysWhy() {
            const view = makeView(false)
            verify(child(view, "configurationWarning").visible)
            const google = child(view, "googleButton")
            verify(google.enabled)
            mouseClick(google)
            const error = child(view, "errorLine")
            tryVerify(() => error.visible)
            compare(error.text, "Chưa cấu hình Firebase: thiếu file GoogleService-Info.plist trong App/ (xem README).")
            verify(Qt.colorEqual(error.color, "#ff3b30"))
            verify(!child(view, "busyIndicator").visible)
            verify(google.enabled)
        }

        function test_theEmailFormStaysAndNeedsBothFields() {
            const view = makeView(true)
            mouseClick(child(view, "useEmailButton"))
            const email = child(view, "emailField")
            const password = child(view, "passwordField")
            const submit = child(view, "emailSignInButton")
            verify(email.visible && password.visible && submit.visible)
            verify(!child(view, "useEmailButton").visible)
            compare(email.placeholderText, "Email")
            compare(password.placeholderText, "Mật khẩu")
            compare(password.echoMode, TextInput.Password)
            verify(!submit.enabled)
            email.text = "   "
            verify(!submit.enabled)
            password.text = "x"
            verify(submit.enabled) // spaces count as typed

            // Spaces only: the identity service refuses the empty e-mail and its description shows.
            mouseClick(submit)
            const error = child(view, "errorLine")
            tryVerify(() => error.visible && error.text !== "")
            verify(email.visible) // still there after a failure
            compare(harness.session.phase, AppSession.SignedOut)
        }

        // On a desktop Enter signs in as the button does, from either field and from the keypad, and only
        // when the button could.
        function test_enterSignsIn_data() {
            return [
                { tag: "Return in the password field", field: "passwordField", key: Qt.Key_Return, password: true },
                { tag: "keypad Enter in the e-mail field", field: "emailField", key: Qt.Key_Enter, password: true },
                { tag: "no password yet", field: "emailField", key: Qt.Key_Return, password: false },
            ]
        }

        function test_enterSignsIn(data) {
            const view = makeView(true)
            mouseClick(child(view, "useEmailButton"))
            waitForItemPolished(child(view, "signInControls"))
            child(view, "emailField").text = harness.email
            child(view, "passwordField").text = data.password ? harness.password : ""
            mouseClick(child(view, data.field))
            // A submission makes the session busy before the key press returns.
            const busy = createTemporaryObject(spyComponent, root, { target: harness.session, signalName: "busyChanged" })
            verify(child(view, data.field).activeFocus)
            keyClick(data.key)
            if (!data.password) {
                compare(busy.count, 0)
                return
            }
            verify(busy.count > 0)
            tryCompare(harness.session, "phase", AppSession.SignedIn, 5000)
        }

        function test_typingClearsTheLastFailure_data() {
            return [ { tag: "in the password", field: "passwordField" }, { tag: "in the e-mail", field: "emailField" } ]
        }

        function test_typingClearsTheLastFailure(data) {
            const view = makeView(true)
            mouseClick(child(view, "useEmailButton"))
            child(view, "emailField").text = harness.email
            child(view, "passwordField").text = "sai mật khẩu"
            mouseClick(child(view, "emailSignInButton"))
            const error = child(view, "errorLine")
            tryVerify(() => error.visible && error.text !== "")
            waitForItemPolished(child(view, "signInControls"))
            mouseClick(child(view, data.field))
            verify(child(view, data.field).activeFocus)
            keyClick(Qt.Key_End)
            verify(error.visible) // moving about is no change
            keyClick(Qt.Key_Backspace)
            verify(!error.visible)
        }

        // The browser of Google or Apple never opens or never comes back: "Hủy" or Escape ends the attempt and
        // gives the screen back as the attempt found it, with nothing reported.
        function test_anAttemptWaitingForTheBrowserCanBeGivenUp_data() {
            return [
                { tag: "Google, Hủy", provider: "google", escape: false },
                { tag: "Google, Escape", provider: "google", escape: true },
                { tag: "Apple, Hủy", provider: "apple", escape: false },
                { tag: "Apple, Escape", provider: "apple", escape: true },
            ]
        }

        function test_anAttemptWaitingForTheBrowserCanBeGivenUp(data) {
            const view = makeView(true)
            harness.setGoogle("fail")
            mouseClick(child(view, "googleButton"))
            const error = child(view, "errorLine")
            tryCompare(error, "text", "Lỗi đăng nhập thử nghiệm")

            const button = child(view, data.provider === "google" ? "googleButton" : "appleButton")
            if (data.provider === "google")
                harness.setGoogle("hold")
            else
                harness.setApple("hold")
            const asked = harness.asked(data.provider)
            mouseClick(button)
            tryVerify(() => harness.asked(data.provider) === asked + 1)
            tryVerify(() => harness.session.signingIn)
            verify(!child(view, "signInControls").enabled)
            verify(child(view, "busyIndicator").visible)
            const cancel = child(view, "cancelSignInButton")
            verify(cancel.visible && cancel.enabled)
            compare(cancel.text, "Hủy")
            const failed = createTemporaryObject(spyComponent, root, { target: harness.session, signalName: "signInFailed" })

            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(cancel)
            verify(!harness.session.signingIn)
            tryVerify(() => !harness.session.busy)
            verify(child(view, "signInControls").enabled)
            verify(!child(view, "busyIndicator").visible)
            verify(!cancel.visible)
            // Google cleared the line when its attempt began; Apple's attempt had not begun to change anything.
            compare(error.text, data.provider === "google" ? "" : "Lỗi đăng nhập thử nghiệm")
            compare(failed.count, 0)
            compare(harness.session.phase, AppSession.SignedOut)

            // The screen is back: the next attempt runs.
            harness.setGoogle("cancel")
            mouseClick(child(view, "googleButton"))
            tryVerify(() => harness.asked("google") >= 1 && !harness.session.signingIn)
            compare(failed.count, 0)
        }

        function test_aCorrectPasswordSignsIn() {
            const view = makeView(true)
            mouseClick(child(view, "useEmailButton"))
            child(view, "emailField").text = harness.email
            child(view, "passwordField").text = harness.password
            mouseClick(child(view, "emailSignInButton"))
            tryCompare(harness.session, "phase", AppSession.SignedIn, 5000)
            verify(!child(view, "errorLine").visible)
        }

        function test_aWrongPasswordShowsTheIdentityServicesError() {
            const view = makeView(true)
            mouseClick(child(view, "useEmailButton"))
            child(view, "emailField").text = harness.email
            child(view, "passwordField").text = "sai mật khẩu"
            mouseClick(child(view, "emailSignInButton"))
            const error = child(view, "errorLine")
            tryVerify(() => error.visible && error.text !== "")
            compare(harness.session.phase, AppSession.SignedOut)
        }

        function test_whileAnAttemptRunsTheControlsWaitUnderASpinner() {
            const view = makeView(true)
            harness.setGoogle("hold")
            mouseClick(child(view, "googleButton"))
            tryVerify(() => harness.session.busy)
            verify(!child(view, "signInControls").enabled)
            verify(!child(view, "googleButton").enabled)
            verify(child(view, "busyIndicator").visible)
            harness.release()
            tryVerify(() => !harness.session.busy)
            verify(child(view, "signInControls").enabled)
            verify(!child(view, "busyIndicator").visible)
            verify(!child(view, "errorLine").visible) // the user closed the sheet
        }

        // A refused login leaves its notice on the sign-in screen.
        function refusedLogin(view) {
            harness.failLogin(403, "Tài khoản của bạn đã bị khoá")
            mouseClick(child(view, "useEmailButton"))
            child(view, "emailField").text = harness.email
            child(view, "passwordField").text = harness.password
            mouseClick(child(view, "emailSignInButton"))
            const notice = child(view, "noticeLine")
            tryVerify(() => notice.visible, 5000)
            compare(notice.text, "Tài khoản của bạn đã bị khoá")
            verify(Qt.colorEqual(notice.color, "#ff9500"))
            tryCompare(harness.session, "phase", AppSession.SignedOut)
        }

        function test_cancellingGoogleShowsNothingAndStartsAfresh() {
            const view = makeView(true)
            refusedLogin(view)
            harness.setGoogle("fail")
            mouseClick(child(view, "googleButton"))
            tryCompare(child(view, "errorLine"), "text", "Lỗi đăng nhập thử nghiệm")

            harness.setGoogle("cancel")
            const asked = harness.asked("google")
            mouseClick(child(view, "googleButton"))
            tryVerify(() => harness.asked("google") === asked + 1 && !harness.session.busy)
            verify(!child(view, "errorLine").visible) // cleared when the attempt started, not set again
            verify(!child(view, "noticeLine").visible)
        }

        function test_anAppleFailureShowsAndKeepsTheNotice() {
            const view = makeView(true)
            refusedLogin(view)
            harness.setApple("cancel")
            mouseClick(child(view, "appleButton"))
            tryVerify(() => harness.asked("apple") === 1)
            verify(!child(view, "errorLine").visible)
            verify(child(view, "noticeLine").visible) // a cancelled Apple request touches nothing

            harness.setApple("fail")
            mouseClick(child(view, "appleButton"))
            tryCompare(child(view, "errorLine"), "text", "Lỗi đăng nhập thử nghiệm")
            verify(child(view, "noticeLine").visible)

            harness.setApple("cancel")
            mouseClick(child(view, "appleButton"))
            tryVerify(() => harness.asked("apple") === 3)
            compare(child(view, "errorLine").text, "Lỗi đăng nhập thử nghiệm")
            verify(child(view, "noticeLine").visible)
        }
    }
}
