import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One line of the customer list: avatar and name, the contact line, the label chips with the tag button
// when tagging is offered, and up to three overlapping channel badges. Everything shows as plain text.
RowLayout {
    id: root

    property string displayName
    property string contactLine
    property string avatarAddress
    property var channels: []
    property var labelIds: []
    property LabelChooser chooser: null
    property bool taggable: false

    signal tag()

    spacing: 12

    AvatarView {
        Layout.topMargin: 3
        Layout.bottomMargin: 3
        name: root.displayName
        url: root.avatarAddress
        size: 50
    }

    // Takes what the avatar and the badges leave; a long name or chips line is cut, never pushes them out.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
        clip: true
        spacing: 3

        Label {
            objectName: "title"
            Layout.fillWidth: true
            text: root.displayName
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "contactLine"
            Layout.fillWidth: true
            text: root.contactLine
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 14
            color: Theme.secondaryLabel
        }
        LabelChipsRow {
            objectName: "chipsRow"
            visible: (root.labelIds || []).length > 0 || root.taggable
            ids: root.labelIds
            chooser: root.chooser
            maxShown: 3
            availableWidth: parent.width
            taggable: root.taggable
            onTag: root.tag()
        }
    }

    Row {
        objectName: "badges"
        Layout.leftMargin: 8
        spacing: -6

        Repeater {
            // A count, not the channels: a reused row keeps its badges and only recolours them.
            model: (root.channels || []).length
            delegate: ChannelBadge {
                required property int index
                type: root.channels[index] || ""
                size: 22
            }
        }
    }
}
