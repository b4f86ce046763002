import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One section of the order detail: an optional title over a rounded card of rows.
ColumnLayout {
    id: section

    property string title
    default property alias rows: card.data

    Layout.fillWidth: true
    spacing: 6

    Label {
        visible: section.title !== ""
        text: section.title
        textFormat: Text.PlainText
        color: Theme.secondaryLabel
        font.pixelSize: 13
        leftPadding: 16
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 12
        radius: 10
        color: Theme.barBackground

        ColumnLayout {
            id: card
            x: 16
            y: 6
            width: parent.width - 32
            spacing: 8
        }
    }
}
