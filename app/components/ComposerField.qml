import QtQuick
import QtQuick.Controls
import Marovelle

// The chat composers' message input. Return and keypad Enter send, Shift+Return types a line break, an input
// method's unfinished composition is committed instead of sent. It grows from one line to five, then scrolls.
// Whether the text may be sent is the screen's decision (canSend); the field never looks at the text.
Item {
    id: root

    property string text
    property string placeholder
    // Follows the editor's keyboard focus both ways: set it to take or give up the focus.
    property bool focused: false
    property bool canSend: true

    signal send()

    // The text editor itself, for screens that need its cursor or selection.
    readonly property alias editor: edit
    // The height of one line as this editor lays it out (its layout rounds each line to whole pixels).
    readonly property real lineHeight: probe.contentHeight
    readonly property bool scrolling: ComposerInput.scrolls(lineHeight, edit.contentHeight)

    implicitWidth: 300
    implicitHeight: ComposerInput.fieldHeight(lineHeight, edit.contentHeight)

    onTextChanged: {
        if (edit.text !== text)
            edit.text = text
    }
    // Focus changes wait for the current binding update to finish. (Qt 6.4's tooling cannot tell that
    // Qt.callLater is a method.)
    onFocusedChanged: Qt.callLater(root.applyFocus) // qmllint disable type

    function applyFocus() {
        if (focused && !edit.activeFocus)
            edit.forceActiveFocus()
        else if (!focused && edit.activeFocus)
            edit.focus = false
    }

    TextEdit {
        id: probe
        visible: false
        text: "X"
        textFormat: TextEdit.PlainText
        font: edit.font
    }

    Text {
        // Sits where the first typed line will: same font, same top inset, no leading padding.
        y: ComposerInput.verticalInset
        width: parent.width
        objectName: "placeholder"
        visible: root.text.length === 0 && edit.preeditText.length === 0
        text: root.placeholder
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: edit.font
        color: Theme.secondaryLabel
    }

    Flickable {
        id: flick

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: edit.height
        interactive: root.scrolling
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: root.scrolling ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        function followCursor(rect) {
            if (contentY > rect.y)
                contentY = rect.y
            else if (contentY + height < rect.y + rect.height + edit.bottomPadding)
                contentY = rect.y + rect.height + edit.bottomPadding - height
        }

        TextEdit {
            id: edit

            width: flick.width
            topPadding: ComposerInput.verticalInset
            bottomPadding: ComposerInput.verticalInset
            font: Theme.bodyFont
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            persistentSelection: true
            Accessible.name: root.placeholder
            Accessible.role: Accessible.EditableText

            onTextChanged: {
                if (root.text !== text)
                    root.text = text
            }
            onActiveFocusChanged: {
                if (root.focused !== activeFocus)
                    root.focused = activeFocus
            }
            onCursorRectangleChanged: flick.followCursor(cursorRectangle)

            Keys.onPressed: (event) => {
                switch (ComposerInput.actionForKey(event.key, event.modifiers, edit.preeditText.length > 0,
                                                   root.canSend)) {
                case ComposerInput.Send:
                    event.accepted = true
                    root.send()
                    break
                case ComposerInput.CommitComposition:
                    event.accepted = true
                    InputComposition.commit(edit)
                    break
                case ComposerInput.Ignore:
                    event.accepted = true
                    break
                default:
                    event.accepted = false
                }
            }
        }
    }
}
