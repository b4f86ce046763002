import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A title on the leading side and its value on the trailing side; a long value of several words wraps aligned
// to the end, a single word (a number, a code, an id) never breaks inside itself: it is cut short with "…"
// (a selectable one keeps its end in view). Both are plain text. `selectable` makes the value a read-only
// text that can be copied.
RowLayout {
    id: row

    property string title
    property string value
    property bool selectable: false
    property bool monospaced: false
    property bool strong: false
    property color valueColor: palette.text
    readonly property bool oneWord: !/\s/.test(row.value.trim())

    Layout.fillWidth: true
    spacing: 12

    Label {
        id: titleLabel
        objectName: "rowTitle"
        text: row.title
        textFormat: Text.PlainText
        font.bold: row.strong
        font.pixelSize: row.strong ? 17 : 15
        Layout.alignment: Qt.AlignTop
    }
    Label {
        objectName: "rowValue"
        visible: !row.selectable
        text: row.value
        textFormat: Text.PlainText
        wrapMode: row.oneWord ? Text.NoWrap : Text.Wrap
        elide: row.oneWord ? Text.ElideRight : Text.ElideNone
        horizontalAlignment: Text.AlignRight
        color: row.valueColor
        font.bold: row.strong
        font.pixelSize: row.strong ? 17 : 15
        font.family: row.monospaced ? "monospace" : titleLabel.font.family
        Layout.fillWidth: true
    }
    TextEdit {
        objectName: "rowSelectable"
        visible: row.selectable
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: row.oneWord ? TextEdit.NoWrap : TextEdit.Wrap
        clip: row.oneWord
        horizontalAlignment: TextEdit.AlignRight
        color: row.valueColor
        font.pixelSize: 15
        font.family: row.monospaced ? "monospace" : titleLabel.font.family
        Layout.fillWidth: true
    }
}
