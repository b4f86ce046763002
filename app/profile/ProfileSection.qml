import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One group of rows of the profile list, on a rounded card, with an optional header.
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
        implicitHeight: card.implicitHeight
        radius: 10
        color: Theme.barBackground

        ColumnLayout {
            id: card
            width: parent.width
            spacing: 0
        }
    }
}
