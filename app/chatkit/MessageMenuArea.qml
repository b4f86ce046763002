import QtQuick
import QtQuick.Controls
import Marovelle

// The one pointer area of a message row: a secondary click or a held press asks for the menu (`requested`,
// which the row answers with `show`, giving what the chat offers for the message now; the menu is made then,
// never with the row), and where the row swipes, a drag to the right moves it (`dragX`) and, let go far
// enough, asks for a reply. `menu` is the one open, if any; a row going back to the list's pool calls `close`.
// Parts laid over it that take clicks (chips, quote, pictures) take them first; a vertical drag is the list's.
MouseArea {
    id: root

    property Menu menu: null
    property bool offersMenu: true
    property bool swipes: false
    // The row may be replied to (else a swipe does not move it).
    property bool canReply: false
    property real dragX: 0

    property point pressedAt
    property bool dragging: false

    signal requested(real x, real y)
    signal chosen(string action)
    signal reacted(string emoji)
    signal replyRequested()

    acceptedButtons: Qt.LeftButton | Qt.RightButton
    onPressed: (mouse) => {
        root.pressedAt = Qt.point(mouse.x, mouse.y)
        root.dragging = false
    }
    onClicked: (mouse) => {
        if (mouse.button === Qt.RightButton && root.offersMenu)
            root.requested(mouse.x, mouse.y)
    }
    onPressAndHold: (mouse) => {
        if (mouse.button === Qt.LeftButton && !root.dragging && root.offersMenu)
            root.requested(mouse.x, mouse.y)
    }
    onPositionChanged: (mouse) => {
        if (!root.swipes || !(mouse.buttons & Qt.LeftButton))
            return
        const dx = mouse.x - root.pressedAt.x
        const dy = mouse.y - root.pressedAt.y
        if (!root.dragging && Math.hypot(dx, dy) >= ChatKit.dragStart)
            root.dragging = true
        if (root.dragging)
            root.dragX = ChatKit.dragOffset(root.dragX, dx, dy, root.canReply)
    }
    onReleased: root.letGo()
    onCanceled: root.letGo()

    function letGo() {
        if (!root.dragging)
            return
        root.dragging = false
        const released = root.dragX
        springBack.restart()
        if (ChatKit.repliesOnRelease(released))
            root.replyRequested()
    }

    NumberAnimation {
        id: springBack
        target: root
        property: "dragX"
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
    }

    // `entries`: {action, title, destructive} each, none for no menu; the palette as shown and its emoji.
    function show(x: real, y: real, entries: var, paletteTitles: var, emoji: var) {
        if (entries.length === 0)
            return
        const menu = Qt.createComponent("MessageMenu.qml").createObject(root, {
            entries: entries,
            paletteTitles: paletteTitles,
            emoji: emoji
        }) as MessageMenu
        menu.chosen.connect(root.chosen)
        menu.reacted.connect(root.reacted)
        root.menu = menu
        menu.popup(root, x, y)
    }

    // Back to rest: a drag under way ends without a reply, an open menu closes.
    function release() {
        springBack.stop()
        root.dragging = false
        root.dragX = 0
        if (root.menu)
            root.menu.close()
    }
}
