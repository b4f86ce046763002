import QtQuick
import QtQuick.Controls
import Marovelle

// A customer's labels as chips in their stored order: ids without a known label left out, at most
// `maxShown` chips and "+N" for the rest, then the tag button when the caller offers tagging.
Row {
    id: root

    // The customer's label ids.
    property var ids: []
    // The workspace's labels; ids it does not know are left out.
    property LabelChooser chooser: null
    property int maxShown: 3
    property bool taggable: false
    // The width the row may take: the chips share what the overflow text and the tag button leave.
    property real availableWidth: Infinity
    readonly property int shownCount: Math.min(resolved.length, Math.max(0, maxShown))
    readonly property real chipBudget: {
        const fixed = (overflow.visible ? overflow.implicitWidth + spacing : 0)
                      + (tagButton.visible ? tagButton.implicitWidth + spacing : 0)
        return shownCount > 0 ? Math.max(24, (availableWidth - fixed) / shownCount - spacing) : 0
    }
    // Read again when the chooser's labels change (its count announces every change).
    readonly property var resolved: root.chooser !== null && root.chooser.count >= 0
                                    ? root.chooser.labelsOf(root.ids || []) : []

    signal tag()

    spacing: 5

    Repeater {
        objectName: "chips"
        // A count, not the labels: a row handed to another customer keeps its chips and only retitles them.
        model: root.shownCount
        delegate: LabelChip {
            required property int index
            readonly property var label: root.resolved[index]
            maxWidth: Math.min(160, root.chipBudget)
            name: label ? label.name : ""
            hex: label ? label.color : undefined
        }
    }
    Label {
        id: overflow
        objectName: "overflow"
        visible: root.resolved.length > root.maxShown
        text: "+" + (root.resolved.length - root.maxShown)
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    AbstractButton {
        id: tagButton
        objectName: "tagButton"
        visible: root.taggable
        leftPadding: 6
        rightPadding: 6
        topPadding: 3
        bottomPadding: 3
        Accessible.name: "Gắn thẻ"
        contentItem: SymbolIcon {
            objectName: "tagSymbol"
            implicitWidth: 12
            implicitHeight: 12
            name: root.resolved.length > 0 ? "tag.fill" : "tag"
            color: Theme.secondaryLabel
        }
        background: Rectangle {
            radius: height / 2
            color: Theme.chatOther
        }
        onClicked: root.tag()
    }
}
