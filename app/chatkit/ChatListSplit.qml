import QtQuick
import QtQuick.Controls
import Marovelle

// A chat's list screen: the list beside the open chat when the size class is regular (the placeholder while
// none is chosen), else one navigation stack of the list and the pushed chats that follows the controller's
// path. The chat passes its parts: the list pane, the chat beside it (made with its id as `modelData`, filling
// its parent), the stacked chat page (made with its `chatId`) and the placeholder.
Item {
    id: root

    // The chat's list controller: selectedId, hasSelection, path and popTo(index).
    property var controller
    property bool regular: true
    property Component listPane
    property Component detail
    property Component page
    property Component placeholder
    property string stackName

    Loader {
        objectName: "layout"
        anchors.fill: parent
        sourceComponent: root.regular ? wideLayout : stackedLayout
    }

    Component {
        id: wideLayout
        TwoPane {
            listWidth: 360
            list: root.listPane
            detail: Component {
                Item {
                    objectName: root.controller.hasSelection ? "chatDetail" : "detailSide"
                    Loader {
                        anchors.fill: parent
                        active: !root.controller.hasSelection
                        sourceComponent: root.placeholder
                    }
                    // A fresh chat for every chat chosen; the same chat again keeps its own.
                    Repeater {
                        model: root.controller.hasSelection ? [root.controller.selectedId] : []
                        delegate: root.detail
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout
        StackView {
            id: stack
            objectName: root.stackName
            initialItem: root.listPane

            // The pages above the list follow the controller's path.
            function sync() {
                const wanted = root.controller.path
                let keep = 0
                while (keep < wanted.length && keep + 1 < depth && get(keep + 1)["chatId"] === wanted[keep])
                    ++keep
                if (depth > keep + 1)
                    pop(get(keep), StackView.Immediate)
                for (let i = keep; i < wanted.length; ++i)
                    push(root.page, { chatId: wanted[i] }, StackView.Immediate)
            }

            Connections {
                target: root.controller
                function onPathChanged() { stack.sync() }
            }
            Component.onCompleted: sync()
        }
    }
}
