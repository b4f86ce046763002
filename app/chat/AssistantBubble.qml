pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One entry of the assistant thread: the member's question (blue, trailing) or the assistant's answer
// (grey, leading). An answer shows its waiting row, or its error, or its text with the no-information note,
// the sources it cites (folded at first) and the time it took. An answer with text (spaces count) offers
// the two buttons that hand the whole text, unchanged, to the chat; the member's own question never does:
// one click would send the customer what was asked of the assistant ("Gợi ý trả lời cho tin gần nhất của
// khách" among them). Every text is shown as plain text.
Item {
    id: root

    // {"role": "agent"|"assistant", "text", "isLoading", "error" (null when none), "noInfo",
    //  "references": [{"n" (null when none), "sourceTitle", "citedText"}], "ms" (null when none)}
    required property var message

    signal insert(string text)
    signal send(string text)

    property bool showRefs: false

    readonly property bool isAgent: message.role === "agent"
    readonly property string text: message.text !== undefined && message.text !== null ? message.text : ""
    readonly property bool hasError: message.error !== undefined && message.error !== null
    readonly property var references: message.references ? message.references : []
    readonly property bool hasDuration: message.ms !== undefined && message.ms !== null
    readonly property color foreground: isAgent ? "white" : palette.text
    readonly property color secondary: isAgent ? Qt.rgba(1, 1, 1, 0.75) : Theme.secondaryLabel

    // ms / 1000 as C's "%.1f" writes it: a tie of the exact value rounds to even (0.25 -> 0.2), where
    // JavaScript's toFixed would round up.
    function seconds(ms: int): string {
        if (ms >= 0 && ms % 1000 === 250)
            return Math.floor(ms / 1000) + ".2"
        return (ms / 1000).toFixed(1)
    }

    function titleOf(reference: var): string {
        const title = reference.sourceTitle !== undefined && reference.sourceTitle !== null ? reference.sourceTitle : "Nguồn"
        return reference.n !== undefined && reference.n !== null ? "[" + reference.n + "] " + title : title
    }

    // A bordered button with a symbol; the prominent one is filled.
    component SymbolButton: AbstractButton {
        id: button
        property string symbol
        property bool prominent: false
        readonly property color tint: prominent ? "white" : Theme.blue
        focusPolicy: Qt.NoFocus
        padding: 8
        horizontalPadding: 10
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 6
            SymbolIcon {
                name: button.symbol
                color: button.tint
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
            }
            Label {
                objectName: "buttonTitle"
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: button.tint
            }
        }
        background: Rectangle {
            objectName: "buttonFill"
            radius: 8
            color: button.prominent ? Theme.blue : Qt.rgba(0, 0.518, 1, button.down ? 0.25 : 0.12)
            opacity: button.down && button.prominent ? 0.8 : 1
        }
    }

    implicitHeight: bubble.implicitHeight
    implicitWidth: parent ? parent.width : 320

    Rectangle {
        id: bubble
        objectName: "bubble"
        readonly property real maxWidth: root.width - (root.isAgent ? 48 : 24)
        x: root.isAgent ? root.width - width : 0
        width: Math.min(maxWidth, column.implicitWidth + 24)
        implicitHeight: column.implicitHeight + 24
        radius: 18
        color: root.isAgent ? Theme.blue : Theme.chatOther

        ColumnLayout {
            id: column
            x: 12
            y: 12
            width: bubble.width - 24
            spacing: 8

            RowLayout {
                objectName: "loadingRow"
                visible: root.message.isLoading === true
                spacing: 8
                BusyIndicator {
                    running: parent.visible
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
                Label {
                    text: "Trợ lý đang trả lời… (có thể mất vài chục giây)"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: root.secondary
                    Layout.maximumWidth: bubble.maxWidth - 50
                }
            }

            RowLayout {
                objectName: "errorRow"
                visible: root.message.isLoading !== true && root.hasError
                spacing: 6
                SymbolIcon {
                    name: "exclamationmark.triangle.fill"
                    color: "#ff3b30"
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                }
                Label {
                    objectName: "errorText"
                    text: root.hasError ? root.message.error : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: "#ff3b30"
                    Layout.maximumWidth: bubble.maxWidth - 44
                }
            }

            ColumnLayout {
                objectName: "answer"
                visible: root.message.isLoading !== true && !root.hasError
                spacing: 8

                Label {
                    objectName: "answerText"
                    text: root.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.foreground
                    Layout.maximumWidth: bubble.maxWidth - 24
                }
                Label {
                    objectName: "noInfoNote"
                    visible: root.message.noInfo === true
                    text: "Trợ lý không tìm thấy thông tin phù hợp trong tài liệu."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#ff9500"
                    Layout.maximumWidth: bubble.maxWidth - 24
                }
                AbstractButton {
                    id: sourcesToggle
                    objectName: "sourcesToggle"
                    visible: root.references.length > 0
                    focusPolicy: Qt.NoFocus
                    text: "Nguồn (" + root.references.length + ")"
                    Accessible.name: text
                    contentItem: RowLayout {
                        spacing: 4
                        Label {
                            text: sourcesToggle.text
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: root.isAgent ? "white" : Theme.blue
                        }
                        SymbolIcon {
                            objectName: "sourcesChevron"
                            name: root.showRefs ? "chevron.up" : "chevron.down"
                            color: root.isAgent ? "white" : Theme.blue
                            Layout.preferredWidth: 10
                            Layout.preferredHeight: 10
                        }
                    }
                    onClicked: root.showRefs = !root.showRefs
                }
                Column {
                    objectName: "sources"
                    visible: root.showRefs && root.references.length > 0
                    spacing: 8
                    Layout.fillWidth: true
                    Repeater {
                        model: root.showRefs ? root.references : []
                        delegate: Column {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "source_" + index
                            width: parent ? parent.width : 0
                            spacing: 2
                            Label {
                                objectName: "sourceTitle"
                                width: row.width
                                text: root.titleOf(row.modelData)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                font.bold: true
                                color: root.foreground
                            }
                            Label {
                                objectName: "sourceCited"
                                width: row.width
                                visible: row.modelData.citedText !== undefined && row.modelData.citedText !== null
                                text: visible ? row.modelData.citedText : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: root.secondary
                            }
                        }
                    }
                }
                RowLayout {
                    objectName: "actions"
                    visible: !root.isAgent && root.text !== ""
                    spacing: 8
                    SymbolButton {
                        objectName: "insertButton"
                        text: "Chèn vào ô soạn"
                        symbol: "square.and.pencil"
                        onClicked: root.insert(root.text)
                    }
                    SymbolButton {
                        objectName: "sendButton"
                        text: "Gửi cho khách"
                        symbol: "paperplane.fill"
                        prominent: true
                        onClicked: root.send(root.text)
                    }
                }
                Label {
                    objectName: "duration"
                    visible: root.hasDuration
                    text: root.hasDuration ? root.seconds(root.message.ms) + " giây" : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: root.secondary
                }
            }
        }
    }
}
