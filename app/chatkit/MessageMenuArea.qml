import QtQuick
import QtQuick.Controls
import Marovelle

// Where a message opens its menu (a secondary click or a held press): the row answers `requested` with
// `show`, giving what the chat offers for the message now, and the menu is made then, never with the row.
// `menu` is the one open, if any; a row going back to the list's pool calls `close`.
ContextMenuArea {
    id: root

    property Menu menu: null

    signal chosen(string action)
    signal reacted(string emoji)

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

    function close() {
        if (root.menu)
            root.menu.close()
    }
}
