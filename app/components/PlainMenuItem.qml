import QtQuick
import QtQuick.Controls

// A menu entry whose text is data (a status name, an order option's title, people's names): drawn as plain
// text. The style's entry lays its text out through an icon label that takes markup and, on Qt 6.4, crashes
// on an <img> tag even in a menu never opened; this one never creates that label. The paddings keep room
// for the check mark and the submenu arrow as the style's entry does.
MenuItem {
    id: control

    Accessible.name: text
    contentItem: Text {
        readonly property real arrowPadding: control.subMenu && control.arrow ? control.arrow.width + control.spacing : 0
        readonly property real indicatorPadding: control.checkable && control.indicator
                                                 ? control.indicator.width + control.spacing : 0
        leftPadding: !control.mirrored ? indicatorPadding : arrowPadding
        rightPadding: control.mirrored ? indicatorPadding : arrowPadding
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: control.down || control.highlighted ? control.palette.highlightedText : control.palette.text
        opacity: control.enabled ? 1 : 0.5
    }
}
