pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The AI reply assistant of one conversation. The thread, the channels and the chosen one live in the
// conversation's model, which the session keeps: a question keeps running when the sheet closes, and the
// next presentation shows it. The sheet itself holds only the typed question, empty on every opening, and
// the channel load, which it stops when it closes (so a cut-short load runs again next time). It never
// closes itself for an answer's buttons: `insert` and `send` go to the chat, which does.
Popup {
    id: sheet
    objectName: "assistantSheet"

    required property string conversationId
    // The session that keeps the thread; the app's one session when not given.
    property AppSession session: null

    signal insert(string text)
    signal send(string text)

    property AssistantViewModel model: null
    // The question being typed.
    property alias question: questionField.text
    // Until the opening has fetched the conversation's model: a progress view, no menu.
    readonly property bool starting: model === null
    readonly property alias threadMenu: threadMenu

    readonly property bool noAssistant: model !== null && model.channelsLoaded && model.channels.length === 0
    // Spaces and tabs only: a question of line breaks may be sent (it asks for the suggested reply).
    readonly property bool canSend: model !== null && !model.isBusy
                                    && question.replace(/^[\t \u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]+|[\t \u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]+$/g, "") !== ""

    modal: true

    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: Math.min(parent ? parent.height - 32 : 720, 720)
    padding: 0

    onAboutToShow: {
        question = ""
        model = (session ? session : Session).assistantViewModel(conversationId)
        if (!model.channelsLoaded)
            model.startLoadChannels()
    }
    onClosed: {
        if (model)
            model.stopLoadChannels()
        model = null
    }

    function askTyped() {
        const taken = question
        question = ""
        model.startAsk(taken)
    }

    // A new question and the end of an answer's loading bring the end of the thread into view, and keep it
    // there while the new bubble takes its size, until the user scrolls.
    function followThread() {
        thread.following = true
        thread.toBottom()
    }

    Connections {
        target: sheet.model
        function onMessagesChanged() { sheet.followThread() }
    }

    background: Rectangle { color: palette.window; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The title bar: "Đóng", the title, and the thread's menu once the model is there.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Button {
                objectName: "closeButton"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: "Đóng"
                focusPolicy: Qt.NoFocus
                onClicked: sheet.close()
            }
            Label {
                anchors.centerIn: parent
                text: "Trợ lý AI"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            ToolButton {
                id: menuButton
                objectName: "threadMenuButton"
                visible: sheet.model !== null
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                Accessible.name: "Tùy chọn"
                contentItem: Item {
                    implicitWidth: 22
                    implicitHeight: 22
                    SymbolIcon { anchors.fill: parent; name: "ellipsis.circle"; color: Theme.blue }
                }
                onClicked: threadMenu.open()

                Menu {
                    id: threadMenu
                    objectName: "threadMenu"
                    y: menuButton.height
                    readonly property bool listsChannels: sheet.model !== null && sheet.model.channels.length >= 2
                    // The channel entries this menu made, so that a rebuild removes only those.
                    property var entries: []

                    onAboutToShow: rebuild()

                    // The section of channels only with two or more of them; its rows as the model has them.
                    function rebuild() {
                        channelHeader.visible = listsChannels
                        channelHeader.height = listsChannels ? channelHeader.implicitHeight : 0
                        for (const old of entries) {
                            removeItem(old)
                            old.destroy()
                        }
                        const made = []
                        const list = listsChannels ? sheet.model.channels : []
                        for (let i = 0; i < list.length; ++i) {
                            const item = channelEntry.createObject(null, {
                                channelId: list[i].id,
                                text: list[i].name,
                                symbol: list[i].id === sheet.model.selectedChannelId ? "checkmark" : "",
                                objectName: "channel_" + i
                            })
                            insertItem(1 + i, item)
                            made.push(item)
                        }
                        entries = made
                    }

                    Connections {
                        target: sheet.model
                        function onChannelsChanged() { if (threadMenu.visible) threadMenu.rebuild() }
                    }
                    readonly property Component channelEntry: Component {
                        ShellMenuItem {
                            property string channelId
                            onTriggered: sheet.model.selectedChannelId = channelId
                        }
                    }

                    Label {
                        id: channelHeader
                        objectName: "channelHeader"
                        leftPadding: 12
                        topPadding: 6
                        bottomPadding: 4
                        text: "Kênh trợ lý"
                        color: Theme.secondaryLabel
                        font.pixelSize: 12
                    }
                    ShellMenuItem {
                        objectName: "clearThread"
                        text: "Xóa cuộc trò chuyện"
                        symbol: "trash"
                        destructive: true
                        enabled: sheet.model !== null && sheet.model.messageCount > 0 && !sheet.model.isBusy
                        onTriggered: sheet.model.clear()
                    }
                }
            }
        }

        BusyIndicator {
            objectName: "startingIndicator"
            visible: sheet.starting
            running: visible
            Layout.alignment: Qt.AlignCenter
            Layout.fillHeight: true
        }

        EmptyStateView {
            objectName: "noAssistant"
            visible: sheet.noAssistant
            title: "Chưa có Trợ lý AI"
            systemImage: "sparkles"
            message: sheet.model && sheet.model.hasChannelsError
                     ? sheet.model.channelsError
                     : "Kết nối kênh Trợ lý (NotebookLM, ChatGPT, Claude, Gemini) trong mục Tích hợp trên bản web."
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Flickable {
            id: thread
            objectName: "thread"
            visible: sheet.model !== null && !sheet.noAssistant
            clip: true
            contentWidth: width
            contentHeight: threadColumn.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Layout.fillWidth: true
            Layout.fillHeight: true

            property bool following: false
            function toBottom() { contentY = Math.max(0, contentHeight - height) }
            onContentHeightChanged: if (following) toBottom()
            onHeightChanged: if (following) toBottom()
            onMovementStarted: following = false

            Column {
                id: threadColumn
                x: 12
                y: 12
                width: thread.width - 24
                spacing: 10

                Column {
                    objectName: "hint"
                    visible: sheet.model !== null && sheet.model.messageCount === 0
                    width: parent.width
                    topPadding: 60
                    leftPadding: 24
                    rightPadding: 24
                    spacing: 8
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: 36
                        name: "sparkles"
                        color: Theme.blue
                    }
                    Label {
                        width: parent.width - 48
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Nhờ trợ lý soạn câu trả lời cho khách, hoặc hỏi bất cứ điều gì về sản phẩm/dịch vụ."
                        textFormat: Text.PlainText
                        color: Theme.secondaryLabel
                    }
                    Label {
                        objectName: "channelLine"
                        visible: text !== ""
                        width: parent.width - 48
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: sheet.model ? sheet.model.selectedChannelLine : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                }

                Repeater {
                    objectName: "bubbles"
                    model: sheet.model ? sheet.model.messages : null
                    delegate: AssistantBubble {
                        required property string messageId
                        objectName: "bubble_" + messageId
                        width: threadColumn.width
                        onInsert: text => sheet.insert(text)
                        onSend: text => sheet.send(text)
                    }
                }

                Item {
                    objectName: "bottom"
                    width: parent.width
                    height: 1
                }
            }
        }

        // The quick action, the question and its send button.
        Rectangle {
            objectName: "inputBar"
            visible: sheet.model !== null && !sheet.noAssistant
            color: Theme.barBackground
            radius: 12
            Layout.fillWidth: true
            Layout.preferredHeight: bar.implicitHeight + 16

            ColumnLayout {
                id: bar
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 8

                AbstractButton {
                    id: quickAction
                    objectName: "quickAction"
                    enabled: sheet.model !== null && !sheet.model.isBusy && sheet.model.selectedChannelId !== ""
                    focusPolicy: Qt.NoFocus
                    text: "Gợi ý trả lời cho tin gần nhất của khách"
                    Accessible.name: text
                    padding: 8
                    Layout.fillWidth: true
                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        SymbolIcon {
                            name: "sparkles"
                            color: quickAction.enabled ? Theme.blue : Theme.secondaryLabel
                            Layout.preferredWidth: 15
                            Layout.preferredHeight: 15
                        }
                        Label {
                            text: quickAction.text
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: quickAction.enabled ? Theme.blue : Theme.secondaryLabel
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: 8
                        color: Qt.rgba(0, 0.518, 1, quickAction.down ? 0.25 : 0.12)
                    }
                    onClicked: sheet.model.startAsk("")
                }

                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true

                    Rectangle {
                        color: Theme.chatOther
                        radius: 20
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(questionField.implicitHeight, questionField.fourLines) + 18
                        Flickable {
                            id: questionFlick
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 14
                            anchors.topMargin: 9
                            anchors.bottomMargin: 9
                            clip: true
                            contentWidth: width
                            contentHeight: questionField.implicitHeight
                            boundsBehavior: Flickable.StopAtBounds
                            TextArea {
                                id: questionField
                                objectName: "questionField"
                                readonly property real fourLines: 4 * fontMetrics.lineSpacing + topPadding + bottomPadding
                                width: questionFlick.width
                                padding: 0
                                wrapMode: TextEdit.Wrap
                                placeholderText: "Hỏi trợ lý…"
                                textFormat: TextEdit.PlainText
                                background: null
                                Accessible.name: "Hỏi trợ lý…"
                                FontMetrics { id: fontMetrics; font: questionField.font }
                            }
                        }
                    }
                    AbstractButton {
                        id: sendButton
                        objectName: "sendQuestion"
                        enabled: sheet.canSend
                        focusPolicy: Qt.NoFocus
                        Accessible.name: "Gửi câu hỏi"
                        implicitWidth: 32
                        implicitHeight: 32
                        contentItem: SymbolIcon {
                            name: "arrow.up.circle.fill"
                            color: sendButton.enabled ? Theme.blue : "gray"
                            opacity: sendButton.enabled ? 1 : 0.5
                        }
                        onClicked: sheet.askTyped()
                    }
                }
            }
        }
    }
}
