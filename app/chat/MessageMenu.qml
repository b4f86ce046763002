import QtQuick
import QtQuick.Controls
import Marovelle

// The context menu of a customer chat's message, made when the member opens it, never with the row: the
// bubble's actions in its order, the reactions as a submenu. It goes once closed.
Menu {
    id: menu

    required property MessageBubble bubble

    objectName: "messageMenu"
    onClosed: menu.destroy()
    Component.onCompleted: {
        for (const action of menu.bubble.menuActions) {
            if (action === "react")
                menu.addMenu(reactMenu.createObject(menu, { bubble: menu.bubble }))
            else
                menu.addItem(itemComponent.createObject(menu.contentItem, { choice: action, bubble: menu.bubble }))
        }
    }

    Component {
        id: itemComponent
        MenuItem {
            id: item
            property string choice
            property MessageBubble bubble
            text: choice === "reply" ? "Trả lời" : choice === "copy" ? "Sao chép" : "Xóa (chỉ phía bạn)"
            onTriggered: item.bubble.act(item.choice)
        }
    }
    Component {
        id: reactMenu
        Menu {
            id: reactions
            property MessageBubble bubble
            title: "Thả cảm xúc"
            Repeater {
                model: reactions.bubble ? reactions.bubble.reactionEmoji : []
                MenuItem {
                    required property string modelData
                    text: modelData
                    onTriggered: reactions.bubble.reacted(modelData)
                }
            }
        }
    }
}
