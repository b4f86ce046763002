import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle

Item {
    id: root
    width: 600
    height: 400

    TextField {
        id: field
        x: 10; y: 10; width: 200
        text: "Nguyễn"
    }

    TextEdit {
        id: notes
        x: 250; y: 10; width: 200; height: 60
        text: "ghi chú"
        // Something drawn inside a text input still belongs to it.
        Rectangle { id: insideNotes; x: 150; y: 30; width: 40; height: 20; color: "gold" }
    }

    Button {
        id: button
        x: 10; y: 100
        text: "Lưu"
    }

    Rectangle {
        id: composerArea
        x: 0; y: 300; width: 600; height: 100
        color: "#eeeeee"

        Button {
            id: attach
            x: 10; y: 10
            text: "Đính kèm"
            // A button that takes the keyboard focus would move it away by itself; composer buttons don't.
            focusPolicy: Qt.NoFocus
        }
    }

    Component {
        id: zoneComponent
        KeyboardSafeZone { anchors.fill: composerArea }
    }

    SignalSpy { id: buttonClicks; target: button; signalName: "clicked" }
    SignalSpy { id: attachClicks; target: attach; signalName: "clicked" }

    TestCase {
        name: "KeyboardDismissal"
        when: windowShown

        property var zone

        function init() {
            zone = createTemporaryObject(zoneComponent, root)
            buttonClicks.clear()
            attachClicks.clear()
            field.forceActiveFocus()
            verify(field.activeFocus)
        }

        function test_clickOnEmptySpaceEndsEditing() {
            mouseClick(root, 400, 200)
            verify(!field.activeFocus)
        }

        function test_clickOnAButtonPressesItAndEndsEditing() {
            button.focusPolicy = Qt.NoFocus
            mouseClick(button)
            compare(buttonClicks.count, 1)
            verify(!field.activeFocus)
        }

        function test_clickInATextInputKeepsEditing_data() {
            return [
                { tag: "the focused field", item: field, x: 20, y: 10 },
                { tag: "inside the field's own parts", item: field, x: 2, y: 2 },
            ]
        }

        function test_clickInATextInputKeepsEditing(data) {
            mouseClick(data.item, data.x, data.y)
            verify(field.activeFocus)
        }

        function test_clickInAnotherTextInputMovesTheFocusThere() {
            mouseClick(notes, 10, 10)
            verify(notes.activeFocus)
            mouseClick(insideNotes)
            verify(notes.activeFocus, "an item nested in a text input")
        }

        function test_safeZoneKeepsEditing() {
            mouseClick(composerArea, 500, 50)
            verify(field.activeFocus, "empty space in the zone")
            mouseClick(attach)
            compare(attachClicks.count, 1)
            verify(field.activeFocus, "a button in the zone")
        }

        function test_aZoneThatLeftProtectsNoMore_data() {
            return [{ tag: "hidden" }, { tag: "destroyed" }]
        }

        function test_aZoneThatLeftProtectsNoMore(data) {
            if (data.tag === "hidden") {
                zone.visible = false
            } else {
                zone.destroy()
                wait(0)
            }
            mouseClick(composerArea, 500, 50)
            verify(!field.activeFocus)
        }

        function test_aDragDoesNotEndEditing() {
            mouseDrag(root, 400, 150, 0, 80)
            verify(field.activeFocus)
        }

        function test_endingEditingLeavesOtherFocusAlone() {
            button.focusPolicy = Qt.StrongFocus
            button.forceActiveFocus()
            mouseClick(root, 400, 200)
            verify(button.activeFocus)
        }
    }
}
