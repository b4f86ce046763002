import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One open chat's screen, for both chats: the bar with the chat's header items in a row, the message list
// (the chat's row per message, "Tải tin cũ hơn", the jump to the newest), the chat's composer below it, the
// picture viewer and the chat's presentations laid over it all (sheets, dialogs, alerts). A chat makes its own
// controller and composer state and passes them in with its parts; its logic is the controller's. A row's
// reply and reaction go to the controller's model, a tapped picture to the viewer.
Page {
    id: root

    // The chat's screen controller (its rows, its model, its newest message) and composer state.
    property var controller
    property ChatComposerState composer
    // The bar's items, left to right, with the row's margins and spacing.
    property alias headerItems: headerRow.data
    property real headerLeftMargin: 12
    property real headerRightMargin: 8
    property real headerSpacing: 8
    property Component messageDelegate
    // The chat's composer below the list (Layout.fillWidth).
    property alias composerItems: column.data
    property Component presentations
    // The picture shown full window; "" when none.
    property string viewing

    readonly property alias messageList: messages
    property alias followsEnd: messages.followsEnd

    background: Rectangle { color: "white" }
    onViewingChanged: viewer.url = viewing

    // A row's reply: the message becomes the reply target and the composer takes the focus.
    function reply(messageId: string) {
        const model = root.controller ? root.controller.model : null
        if (!model)
            return
        model.replyTo(messageId)
        if (root.composer)
            root.composer.focused = true
    }
    function react(messageId: string, emoji: string) {
        const model = root.controller ? root.controller.model : null
        if (model)
            model.startReact(messageId, emoji)
    }

    header: ToolBar {
        objectName: "chatHeader"
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            id: headerRow
            anchors.fill: parent
            anchors.leftMargin: root.headerLeftMargin
            anchors.rightMargin: root.headerRightMargin
            spacing: root.headerSpacing
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        ChatMessageList {
            id: messages
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: root.controller
            composer: root.composer
            delegate: root.messageDelegate
        }
        // The chat's composer follows here (composerItems).
    }

    ViewedImage {
        id: viewer
        onClosed: root.viewing = ""
    }

    Loader {
        objectName: "presentations"
        anchors.fill: parent
        sourceComponent: root.presentations
    }
}
