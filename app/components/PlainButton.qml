import QtQuick
import QtQuick.Controls

// A push button whose text is data (a courier, an order number): drawn as plain text. The style's button
// lays its text out through an icon label that takes markup and, on Qt 6.4, crashes on an <img> tag even
// while hidden; this one never creates that label.
Button {
    id: control

    Accessible.name: text
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.palette.buttonText
        opacity: control.enabled ? 1 : 0.5
    }
}
