import QtQuick
import Marovelle

// One chat as a list line, for both chats: the drawing of everything it shows (the avatar with the chat's
// channel badge or the group badge, the name with the chat's mark beside it, the last message's preview, its
// time and under it the unread count with the mention mark before it; ChatListRowDrawing), and the photo
// beneath the drawing once there is one. An emphasised line (unread) has the bold name and the blue time.
// Names and previews are plain text; the line keeps nothing and does nothing on a tap.
ChatListRowDrawing {
    id: root

    property string avatarUrl
    // What the mark after the name means, for screen readers.
    property string markName
    // What a screen reader says, in order; empty parts are left out.
    property var accessibleParts: []

    photoShown: (photo.item as CachedImage)?.phase === CachedImage.Success
    Accessible.role: Accessible.ListItem
    Accessible.name: root.accessibleParts.filter(part => part !== "").join(", ")

    // Beneath the drawing, which keeps the badge over it.
    Loader {
        id: photo
        readonly property url address: AvatarStyle.photoUrl(root.avatarUrl)
        z: -1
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
}
