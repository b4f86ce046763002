import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One section of a team form: an optional header, rows on a white card, an optional footer.
ColumnLayout {
    id: section

    property string title
    property string footer
    default property alias rows: card.data

    Layout.fillWidth: true
    spacing: 4

    Label {
        objectName: "sectionTitle"
        visible: section.title !== ""
        text: section.title
        textFormat: Text.PlainText
        color: Theme.secondaryLabel
        font.pixelSize: 13
        leftPadding: 4
        Layout.fillWidth: true
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 8
        visible: card.children.length > 0
        radius: 10
        color: "white"

        ColumnLayout {
            id: card
            x: 12
            y: 4
            width: parent.width - 24
            spacing: 0
        }
    }
    Label {
        objectName: "sectionFooter"
        visible: section.footer !== ""
        text: section.footer
        textFormat: Text.PlainText
        color: Theme.secondaryLabel
        font.pixelSize: 12
        wrapMode: Text.Wrap
        leftPadding: 4
        Layout.fillWidth: true
    }
}
