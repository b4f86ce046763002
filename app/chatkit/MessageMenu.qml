import QtQuick
import QtQuick.Controls
import Marovelle

// The context menu of a chat's message, made when the member opens it (never with the row) and gone once
// closed: the entries in the chat's order, "react" as the submenu of the palette's entries. Entry titles come
// from the chat; the texts are drawn as plain text.
Menu {
    id: root

    // {action, title, destructive} each.
    property var entries: []
    // The palette as shown (a chosen one may be marked) and the emoji each entry sends.
    property var paletteTitles: []
    property var emoji: []

    signal chosen(string action)
    signal reacted(string emoji)

    objectName: "messageMenu"
    onClosed: root.destroy()
    Component.onCompleted: {
        for (const entry of root.entries) {
            if (entry.action === "react")
                root.addMenu(paletteComponent.createObject(root, { title: entry.title }))
            else
                root.addItem(itemComponent.createObject(root.contentItem, { entry: entry }))
        }
    }

    Component {
        id: itemComponent
        PlainMenuItem {
            property var entry: ({})
            objectName: "menu-" + (entry.action ?? "")
            text: entry.title ?? ""
            palette.windowText: entry.destructive ? "#ff3b30" : "black"
            onTriggered: root.chosen(entry.action)
        }
    }
    Component {
        id: paletteComponent
        Menu {
            objectName: "paletteMenu"
            Repeater {
                model: root.paletteTitles
                PlainMenuItem {
                    required property string modelData
                    required property int index
                    objectName: "palette" + index
                    text: modelData
                    // The emoji in colour (the mark of the chosen one comes from the text font).
                    font.family: Theme.emojiFamily
                    font.pixelSize: 18
                    onTriggered: root.reacted(root.emoji[index])
                }
            }
        }
    }
}
