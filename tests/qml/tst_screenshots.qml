import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders the shared components to PNG files in the build folder's "screenshots" folder, for people to look
// at. Nothing here is compared with a reference picture.
Rectangle {
    id: root
    width: 640
    height: 480
    color: Theme.barBackground

    Component {
        id: badgesComponent
        Row {
            spacing: 10
            padding: 10
            Repeater {
                model: ["facebook", "zalo_oa", "whatsapp", "telegram", "viber", "email", "webchat", "sepay", "unknown"]
                ChannelBadge { required property string modelData; type: modelData; size: 28 }
            }
        }
    }

    Component {
        id: avatarsComponent
        Row {
            property string photo
            spacing: 12
            padding: 10
            AvatarView { name: "Nguyễn Văn An"; size: 30; showsBadge: true; channelType: "zalo_personal" }
            AvatarView { name: "Đức"; size: 44; showsBadge: true; channelType: "facebook" }
            AvatarView { name: " lan"; size: 60; showsBadge: true; channelType: "telegram" }
            AvatarView { name: ""; size: 44 }
            AvatarView { name: "Bích"; size: 60; url: parent.photo; showsBadge: true; channelType: "whatsapp" }
        }
    }

    Component {
        id: composersComponent
        Column {
            spacing: 10
            padding: 10
            Rectangle {
                width: 320; height: empty.height; radius: 8; color: Theme.chatOther
                ComposerField { id: empty; width: parent.width - 16; x: 8; placeholder: "Nhập tin nhắn" }
            }
            Rectangle {
                width: 320; height: filled.height; radius: 8; color: Theme.chatOther
                ComposerField {
                    id: filled; width: parent.width - 16; x: 8
                    text: "Dạ chào anh,\nđơn hàng #1024 đã được giao cho đơn vị vận chuyển.\nMã vận đơn: GHN123456."
                }
            }
        }
    }

    Component {
        id: viewerComponent
        ImageViewer { width: 480; height: 320 }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function save(item, name) {
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }

        function test_badges() {
            save(createTemporaryObject(badgesComponent, root), "channel-badges")
        }

        function test_avatars() {
            const photo = TestSupport.servePicture("/shots/bich.png", "#d98c5f", 120, 120)
            const row = createTemporaryObject(avatarsComponent, root, { photo: photo })
            tryVerify(() => findChild(row, "photo") && findChild(row, "photo").phase === CachedImage.Success)
            save(row, "avatars")
        }

        function test_composers() {
            save(createTemporaryObject(composersComponent, root), "composer")
        }

        function test_viewer_data() {
            return [
                { tag: "picture", phase: CachedImage.Success },
                { tag: "loading", phase: CachedImage.Empty },
                { tag: "failure", phase: CachedImage.Failure },
            ]
        }

        function test_viewer(data) {
            const source = data.tag === "picture" ? TestSupport.servePicture("/shots/photo.png", "#4a90d9", 900, 600)
                         : data.tag === "loading" ? TestSupport.serveNothing("/shots/slow.png")
                         : TestSupport.serveReply("/shots/missing.png", 404, "")
            const viewer = createTemporaryObject(viewerComponent, root, { source: source })
            tryCompare(findChild(viewer, "picture"), "phase", data.phase)
            save(viewer, "image-viewer-" + data.tag)
        }
    }
}
