import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 300
    height: 300

    Component {
        id: avatarComponent
        AvatarView { x: 20; y: 20 }
    }

    TestCase {
        name: "AvatarView"
        when: windowShown

        function avatar(properties) {
            return createTemporaryObject(avatarComponent, root, properties)
        }

        function test_initialAndColourFollowTheName_data() {
            // The palette in order: indigo, teal, orange, pink, purple, blue, green, brown.
            return [
                { tag: "empty", name: "", initial: "?", colour: "#5856d6" },
                { tag: "blanks", name: "   ", initial: "?", colour: "#5856d6" },
                { tag: "A", name: "A", initial: "A", colour: "#30b0c7" },
                { tag: "An", name: "An", initial: "A", colour: "#007aff" },
                { tag: "Đức", name: "Đức", initial: "Đ", colour: "#ff9500" },
                { tag: "lower-case đ", name: "đức", initial: "Đ" },
                { tag: "leading blank", name: " lan", initial: "L" },
                { tag: "Vietnamese full name", name: "Nguyễn Thị Minh Khai", initial: "N", colour: "#af52de" },
                { tag: "markup is text", name: "<b>x</b>", initial: "<" },
            ]
        }

        function test_initialAndColourFollowTheName(data) {
            const a = avatar({ name: data.name, size: 40 })
            const initial = findChild(a, "initial")
            compare(initial.text, data.initial)
            compare(initial.textFormat, Text.PlainText)
            if (data.colour !== undefined)
                verify(Qt.colorEqual(findChild(a, "disc").color, data.colour), `${findChild(a, "disc").color}`)
        }

        function test_sizes_data() {
            return [
                { tag: "30", size: 30, badge: 16, font: 12.6 },
                { tag: "60", size: 60, badge: 20.4, font: 25.2 },
            ]
        }

        function test_sizes(data) {
            const a = avatar({ name: "Lan", size: data.size, showsBadge: true, channelType: "zalo_oa" })
            compare(a.width, data.size)
            const badge = findChild(a, "badge")
            fuzzyCompare(badge.width, data.badge, 1e-9)
            fuzzyCompare(findChild(a, "initial").font.pixelSize, Math.round(data.font), 1)
            // On the bottom-right corner, moved 2 points out of it.
            fuzzyCompare(badge.x + badge.width, data.size + 2, 1e-9)
            fuzzyCompare(badge.y + badge.height, data.size + 2, 1e-9)
        }

        function test_badgeOnlyWhenAsked() {
            verify(!findChild(avatar({ name: "Lan", channelType: "facebook" }), "badge").visible)
            const badge = findChild(avatar({ name: "Lan", showsBadge: true }), "badge")
            verify(badge.visible, "an absent channel still shows the fallback badge")
            compare(findChild(badge, "symbol").name, "bubble.left.fill")
        }

        function test_noPhotoLayerWithoutAUsableUrl_data() {
            return [{ tag: "empty", url: "" }, { tag: "unparsable", url: "http://a b/c.png" }]
        }

        function test_noPhotoLayerWithoutAUsableUrl(data) {
            const a = avatar({ name: "Lan", url: data.url })
            compare(findChild(a, "photo"), null)
        }

        function test_photoCoversTheDiscOnceLoaded() {
            const url = TestSupport.servePicture("/avatars/lan.png", "#00ff00", 64, 64)
            const a = avatar({ name: "Lan", url: url, size: 40 })
            const photo = findChild(a, "photo")
            tryCompare(photo, "phase", CachedImage.Success)
            compare(TestSupport.requestCount("/avatars/lan.png"), 1)
            verify(TestSupport.nextFrame(a))
            const image = grabImage(a)
            compare(image.green(20, 36), 255, "the photo covers the disc")
            compare(image.red(20, 36), 0)
            verify(!(image.green(1, 1) === 255 && image.red(1, 1) === 0), "outside the circle the photo is cut away")
        }

        function test_aPhotoInMemoryShowsInTheFirstFrame() {
            const url = TestSupport.serveNothing("/avatars/cached.png")
            TestSupport.putInMemory(url + "?sig=2", "#ff0000", 32, 32)
            const a = avatar({ name: "Lan", url: url + "?sig=1" })
            compare(findChild(a, "photo").phase, CachedImage.Success)
            compare(TestSupport.requestCount("/avatars/cached.png"), 0)
        }

        function test_aFailedPhotoLeavesTheDisc() {
            const url = TestSupport.serveReply("/avatars/gone.png", 404, "")
            const a = avatar({ name: "Lan", url: url })
            const photo = findChild(a, "photo")
            tryCompare(photo, "phase", CachedImage.Failure)
            verify(findChild(a, "disc").visible)
            compare(findChild(a, "initial").text, "L")
        }
    }
}
