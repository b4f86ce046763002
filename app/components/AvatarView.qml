import QtQuick
import Marovelle

// The circle that stands for a person: a disc in the name's colour with its initial, covered by the photo
// once it is loaded, and optionally the channel badge on its lower right edge. Hidden from screen readers:
// the row or bubble it sits in names the person.
Item {
    id: root

    property string name
    // The photo's address as the service sent it; empty or unparsable shows the disc and initial only.
    property string url
    property real size: 40
    property string channelType
    property bool showsBadge: false

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: width / 2
        color: AvatarStyle.color(root.name)
    }

    Text {
        objectName: "initial"
        anchors.centerIn: parent
        text: AvatarStyle.initial(root.name)
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: AvatarStyle.initialPixelSize(root.size)
        font.weight: Font.DemiBold
    }

    Loader {
        id: photoLoader
        anchors.fill: parent
        active: String(photoUrl) !== ""
        readonly property url photoUrl: AvatarStyle.photoUrl(root.url)
        sourceComponent: CachedImage {
            objectName: "photo"
            source: photoLoader.photoUrl
            fillMode: CachedImage.PreserveAspectCrop
            circular: true
        }
    }

    ChannelBadge {
        objectName: "badge"
        visible: root.showsBadge
        type: root.channelType
        size: AvatarStyle.badgeSize(root.size)
        // Aligned to the avatar's bottom-right corner, then moved 2 points out of it.
        x: root.size - size + 2
        y: root.size - size + 2
    }
}
