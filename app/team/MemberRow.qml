import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One person of the members screen: avatar, name, e-mail and tags (owner, groups, pending), and a chevron
// except on the owner's row.
RowLayout {
    id: row

    property string displayName
    property string email
    property string photoUrl
    property var groupNames: []
    property bool isInvited: false
    property bool isOwner: false

    readonly property color purple: "#af52de"
    readonly property color orange: "#ff9500"

    spacing: 12

    component Tag: Label {
        id: tag
        property color tint
        textFormat: Text.PlainText
        color: tint
        font.pixelSize: 11
        font.weight: Font.DemiBold
        leftPadding: 7
        rightPadding: 7
        topPadding: 2
        bottomPadding: 2
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(tag.tint.r, tag.tint.g, tag.tint.b, 0.14)
        }
    }

    AvatarView {
        name: row.displayName
        url: row.photoUrl
        size: 44
    }
    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true

        Label {
            objectName: "memberName"
            text: row.displayName
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Label {
            objectName: "memberEmail"
            text: row.email
            textFormat: Text.PlainText
            color: Theme.secondaryLabel
            font.pixelSize: 13
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Flow {
            objectName: "tags"
            spacing: 4
            Layout.fillWidth: true
            visible: row.isOwner || row.isInvited || row.groupNames.length > 0

            Tag {
                objectName: "ownerTag"
                visible: row.isOwner
                text: "Chủ workspace"
                tint: row.purple
            }
            Repeater {
                model: row.groupNames
                Tag {
                    required property string modelData
                    objectName: "groupTag"
                    text: modelData
                    tint: Theme.blue
                }
            }
            Tag {
                objectName: "pendingTag"
                visible: row.isInvited
                text: "Chờ xác nhận"
                tint: row.orange
            }
        }
    }
    SymbolIcon {
        objectName: "chevron"
        visible: !row.isOwner
        name: "chevron.right"
        color: Theme.secondaryLabel
        opacity: 0.6
        Layout.preferredWidth: 12
        Layout.preferredHeight: 12
    }
}
