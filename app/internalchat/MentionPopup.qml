import QtQuick
import QtQuick.Controls
import Marovelle

// The colleagues who match the mention being typed (at most 5, never the member), above the composer's
// input; a tap picks one. Present only while there is a candidate.
//
// Properties:
//   composer  InternalComposerState of the open chat (mentionCandidates, pick())
Item {
    id: root

    property InternalComposerState composer
    readonly property var candidates: root.composer ? root.composer.mentionCandidates : []

    implicitHeight: card.height + 6

    Rectangle {
        id: card
        objectName: "mentionCard"
        x: 10
        y: 6
        width: root.width - 20
        height: rows.implicitHeight
        radius: 12
        color: Theme.chatOther

        Column {
            id: rows
            width: parent.width
            Repeater {
                model: root.candidates
                Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: rows.width
                    AbstractButton {
                        objectName: "candidate" + entry.index
                        width: parent.width
                        implicitHeight: 28 + 14 // the avatar and its padding
                        Accessible.name: entry.modelData.name
                        onClicked: root.composer.pick(entry.modelData.userId)
                        contentItem: Item {
                            Row {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                AvatarView {
                                    size: 28
                                    name: entry.modelData.name
                                    url: entry.modelData.photoUrl
                                }
                                Label {
                                    objectName: "candidateName"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: entry.modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: 15
                                }
                            }
                            Label {
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.width / 2)
                                visible: entry.modelData.email !== ""
                                text: entry.modelData.email
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.secondaryLabel
                                elide: Text.ElideRight
                            }
                        }
                    }
                    Rectangle {
                        objectName: "divider"
                        visible: entry.index < root.candidates.length - 1
                        x: 50
                        width: parent.width - 50
                        height: 1
                        color: Qt.rgba(0.24, 0.24, 0.26, 0.18)
                    }
                }
            }
        }
    }
}
