import QtQuick
import QtQuick.Controls
import Marovelle

// One line of the customer list: the drawing of everything it shows (avatar, name, contact line, label chips
// and channel badges, all plain text), the photo over the avatar's disc once there is one, and the tag
// button's tap target over its drawn look when tagging is offered.
CustomerRowDrawing {
    id: root

    property string avatarAddress
    property var labelIds: []
    property LabelChooser chooser: null

    signal tag()

    // Read again when the chooser's labels change (its count announces every change).
    labels: root.chooser !== null && root.chooser.count >= 0 ? root.chooser.labelsOf(root.labelIds || []) : []

    Loader {
        id: photo
        readonly property url address: AvatarStyle.photoUrl(root.avatarAddress)
        x: root.avatarRect.x
        y: root.avatarRect.y
        width: root.avatarRect.width
        height: root.avatarRect.height
        active: String(address) !== ""
        visible: active
        sourceComponent: CachedImage {
            objectName: "photo"
            source: photo.address
            fillMode: CachedImage.PreserveAspectCrop
            circular: true
        }
    }

    AbstractButton {
        objectName: "tagButton"
        visible: root.taggable
        x: root.tagButtonRect.x
        y: root.tagButtonRect.y
        width: root.tagButtonRect.width
        height: root.tagButtonRect.height
        Accessible.name: "Gắn thẻ"
        onClicked: root.tag()
    }
}
