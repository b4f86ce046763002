import QtQuick
import QtQuick.Controls

// An order's status as a tinted capsule: the catalog's name and colour for the key, else the key itself in
// gray. `statuses` is the catalog's list ({key, name, color}), so the badge follows it as it loads.
Rectangle {
    id: root

    property string raw
    property var statuses: []
    property color unknownColor: "#8e8e93"
    readonly property var found: {
        for (let i = 0; i < statuses.length; ++i) {
            if (statuses[i].key === raw)
                return statuses[i]
        }
        return null
    }
    readonly property string label: found ? found.name : raw
    readonly property color tint: found ? found.color : unknownColor

    objectName: "statusBadge"
    implicitWidth: Math.min(labelText.implicitWidth + 18, 160)
    implicitHeight: labelText.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

    Label {
        id: labelText
        objectName: "statusLabel"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 18)
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: root.tint
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
