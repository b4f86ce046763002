import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One sidebar entry: symbol, title and unread badge in the full sidebar; symbol over a small title with a
// red dot for any badge in the rail. Pressing it selects its tab.
AbstractButton {
    id: root

    required property int tag
    required property string title
    required property string systemImage
    required property int badge
    required property string badgeText
    required property string accessibleName
    property bool selected: false
    property bool rail: false

    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: accessibleName
    Accessible.selected: selected
    implicitHeight: rail ? railLabel.implicitHeight + 16 : fullLabel.implicitHeight + 20

    readonly property color tint: selected ? Theme.blue : "#000000"

    background: Rectangle {
        radius: 10
        color: root.selected ? Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.12) : "transparent"
    }

    // The row's height follows whichever label it shows, so the labels keep their ids although that makes the
    // content load with the row rather than on demand.
    // qmllint disable deferred-property-id
    contentItem: Item {
        RowLayout {
            id: fullLabel
            visible: !root.rail
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            SymbolIcon {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 18
                name: root.systemImage
                color: root.tint
            }
            Label {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.tint
                font.pixelSize: 16
                font.weight: root.selected ? Font.DemiBold : Font.Normal
            }
            Rectangle {
                objectName: "badge"
                visible: root.badge >= 1
                implicitWidth: badgeLabel.implicitWidth + 14
                implicitHeight: badgeLabel.implicitHeight + 4
                radius: height / 2
                color: Theme.blue
                Label {
                    id: badgeLabel
                    objectName: "badgeText"
                    anchors.centerIn: parent
                    text: root.badgeText
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }

        ColumnLayout {
            id: railLabel
            visible: root.rail
            anchors.centerIn: parent
            width: parent.width
            spacing: 3
            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 36
                Layout.preferredHeight: 28
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 21
                    height: 21
                    name: root.systemImage
                    color: root.tint
                }
                Rectangle {
                    objectName: "railDot"
                    visible: root.badge >= 1
                    width: 10
                    height: 10
                    radius: 5
                    color: "#ff3b30"
                    x: parent.width - width + 2
                    y: -2
                }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                textFormat: Text.PlainText
                color: root.tint
                font.pixelSize: 10
                font.weight: Font.Medium
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                elide: Text.ElideRight
            }
        }
    }
    // qmllint enable deferred-property-id
}
