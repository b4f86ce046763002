import QtQuick
import QtQuick.Controls

// One switch of a team form. It always shows the value it is given and never toggles itself: a click only
// asks for the other value (`toggled`), which the form stores and hands back.
Switch {
    id: row

    signal toggled(bool on)

    checkable: false
    Accessible.name: text
    onClicked: row.toggled(!row.checked)

    contentItem: Label {
        text: row.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        leftPadding: row.indicator.width + row.spacing
        opacity: row.enabled ? 1 : 0.4
    }
}
