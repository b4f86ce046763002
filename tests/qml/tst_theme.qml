import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: badgeComponent
        ChannelBadge { x: 20; y: 20 }
    }

    Component {
        id: iconComponent
        SymbolIcon { width: 24; height: 24; color: "white" }
    }

    TestCase {
        name: "Theme"
        when: windowShown

        function test_bubbleColours() {
            verify(Qt.colorEqual(Theme.chatMe, Theme.blue))
            verify(!Qt.colorEqual(Theme.chatOther, Theme.chatMe))
            compare(Theme.titleFont.pixelSize, 32)
        }

        function test_badgeDrawsTheChannelsStyle_data() {
            return [
                { tag: "facebook", type: "facebook", letter: "f", colour: Qt.rgba(0.09, 0.47, 0.95, 1) },
                { tag: "zalo bot", type: "zalobot", letter: "Z", colour: Qt.rgba(0.0, 0.41, 1.0, 1) },
                { tag: "whatsapp", type: "whatsapp_personal_qr", symbol: "phone.fill", colour: Qt.rgba(0.15, 0.83, 0.40, 1) },
                { tag: "telegram", type: "telegram", symbol: "paperplane.fill", colour: Qt.rgba(0.16, 0.67, 0.89, 1) },
                { tag: "unknown", type: "Facebook", symbol: "bubble.left.fill" },
                { tag: "absent", type: "", symbol: "bubble.left.fill" },
            ]
        }

        function test_badgeDrawsTheChannelsStyle(data) {
            const badge = createTemporaryObject(badgeComponent, root, { type: data.type, size: 20 })
            const disc = findChild(badge, "disc")
            const symbol = findChild(badge, "symbol")
            const letter = findChild(badge, "letter")
            compare(badge.width, 20)
            compare(disc.width, 20)
            if (data.colour !== undefined)
                verify(Qt.colorEqual(disc.color, data.colour), `${disc.color}`)
            if (data.letter !== undefined) {
                verify(letter.visible)
                verify(!symbol.visible)
                compare(letter.text, data.letter)
                compare(letter.font.pixelSize, 12)
                compare(letter.textFormat, Text.PlainText)
            } else {
                verify(symbol.visible)
                verify(!letter.visible)
                compare(symbol.name, data.symbol)
                verify(symbol.valid)
                compare(symbol.width, 10)
            }
            const ring = findChild(badge, "ring")
            compare(ring.border.width, 2.5)
            compare(ring.width, 22.5, "the ring's stroke is centred on the disc's edge")
            verify(Qt.colorEqual(ring.border.color, Theme.barBackground))
        }

        function test_everySymbolOfTheTableIsBundled() {
            const names = TestSupport.symbolNames()
            verify(names.length > 0)
            for (const name of names) {
                const icon = createTemporaryObject(iconComponent, root, { name: name })
                verify(icon.valid, name)
            }
        }

        function test_anUnknownSymbolDrawsNothing() {
            ignoreWarning(/no icon for symbol "no.such.symbol"/)
            const icon = createTemporaryObject(iconComponent, root, { name: "no.such.symbol" })
            verify(!icon.valid)
        }

        function test_aSymbolIsDrawnInItsColour() {
            const backdrop = createTemporaryObject(backdropComponent, root)
            const icon = createTemporaryObject(iconComponent, backdrop, { name: "bubble.left.fill", color: "red" })
            verify(TestSupport.nextFrame(icon))
            const image = grabImage(icon)
            // The middle of the filled bubble is painted in the icon's colour on the black backdrop.
            compare(image.red(12, 10), 255)
            compare(image.green(12, 10), 0)
        }

        Component {
            id: backdropComponent
            Rectangle { width: 24; height: 24; color: "black" }
        }
    }
}
