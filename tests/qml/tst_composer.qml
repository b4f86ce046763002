import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: composerComponent
        ComposerField {
            width: 300
            placeholder: "Nhập tin nhắn"
        }
    }

    TestCase {
        name: "ComposerField"
        when: windowShown

        property var composer
        property var sent

        function init() {
            composer = createTemporaryObject(composerComponent, root)
            sent = createTemporaryObject(sentSpy, root, { target: composer })
            composer.focused = true
            tryVerify(() => composer.editor.activeFocus)
        }

        Component {
            id: sentSpy
            SignalSpy { signalName: "send" }
        }

        function test_returnAndKeypadEnterSend_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { tag: "keypad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier },
            ]
        }

        function test_returnAndKeypadEnterSend(data) {
            keyClick("h")
            keyClick("i")
            keyClick(data.key, data.modifiers)
            compare(sent.count, 1)
            compare(composer.text, "hi", "sending types no line break")
        }

        function test_emptyTextStillSends() {
            keyClick(Qt.Key_Return)
            compare(sent.count, 1)
        }

        function test_shiftReturnTypesALineBreak() {
            keyClick("a")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick("b")
            compare(sent.count, 0)
            compare(composer.text, "a\nb")
        }

        function test_cannotSendSwallowsReturn() {
            composer.canSend = false
            keyClick("a")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter, Qt.KeypadModifier)
            compare(sent.count, 0)
            compare(composer.text, "a", "no line break either")
        }

        function test_returnCommitsACompositionInsteadOfSending() {
            keyClick("x")
            TestSupport.sendPreedit(composer.editor, "việt")
            compare(composer.editor.preeditText, "việt")
            keyClick(Qt.Key_Return)
            compare(sent.count, 0)
            compare(composer.editor.preeditText, "")
            compare(composer.text, "xviệt")
            keyClick(Qt.Key_Return)
            compare(sent.count, 1)
        }

        function test_placeholderOnlyWhileEmpty() {
            const placeholder = findChild(composer, "placeholder")
            verify(placeholder.visible)
            composer.text = " "
            verify(!placeholder.visible, "a blank is text")
            composer.text = ""
            TestSupport.sendPreedit(composer.editor, "a")
            verify(!placeholder.visible, "a composition hides it too")
        }

        function test_growsToFiveLinesThenScrolls() {
            const line = composer.lineHeight
            compare(composer.height, line + 16)
            composer.text = "1\n2\n3"
            compare(composer.height, 3 * line + 16)
            verify(!composer.scrolling)
            composer.text = "1\n2\n3\n4\n5"
            compare(composer.height, 5 * line + 16)
            verify(!composer.scrolling)
            composer.text = "1\n2\n3\n4\n5\n6\n7"
            compare(composer.height, 5 * line + 16)
            verify(composer.scrolling)
            composer.text = "1\n2"
            compare(composer.height, 2 * line + 16)
            verify(!composer.scrolling)
        }

        function test_longLinesWrapAndCountAsLines() {
            composer.text = "Xin chào quý khách, cửa hàng đã nhận được đơn đặt hàng của anh chị và sẽ giao trong ngày hôm nay."
            verify(composer.height > composer.lineHeight + 16)
        }

        function test_focusFollowsBothWays() {
            composer.focused = false
            tryVerify(() => !composer.editor.activeFocus)
            mouseClick(composer.editor)
            tryVerify(() => composer.focused)
        }
    }
}
