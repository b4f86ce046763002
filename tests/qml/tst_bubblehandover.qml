import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

// A customer chat's rows handed on from one message to another, as its list does with the rows scrolled
// away and with messages that change: every body (text, picture, bank transfer, file) after one another,
// quoted or not, pending or failed, while the list scrolls and its width changes. No row makes the QML
// engine warn. (A bubble that took its width from its wrapped Text, laid out at that same width, reported
// a binding loop on "width" when a picture's row was handed on to a text.)
Item {
    id: root
    width: 700
    height: 500

    WarningLog { id: log }
    MessageBubbleParts { id: sharedParts }
    ListModel { id: rows }

    ListView {
        id: list
        anchors.fill: parent
        model: rows
        reuseItems: true
        // As the customer chat makes its rows, without a screen to act on.
        delegate: MessageRow {
            width: ListView.view.width
            parts: sharedParts
            avatarRoom: !mine
            avatarNarrows: true
            avatarShown: message?.lastInRun ?? true
            avatarName: "Trần Thị Hoa"
            topSpace: (message?.firstInRun ?? true) ? 6 : 0
        }
    }

    TestCase {
        name: "BubbleHandover"
        when: windowShown

        // The pictures are in memory at the size a bubble decodes them to: every turn takes the same course.
        readonly property var pictures: [
            { url: "http://127.0.0.1:9/handover/wide.png", width: 240, height: 180 },
            { url: "http://127.0.0.1:9/handover/tall.png", width: 100, height: 320 },
            { url: "http://127.0.0.1:9/handover/strip.png", width: 240, height: 72 },
            { url: "http://127.0.0.1:9/handover/tiny.png", width: 30, height: 30 },
        ]
        property int state: 1

        // A fixed sequence from the seed (the same numbers on every run).
        function next() {
            state = (state * 1103515245 + 12345) % 2147483648
            return state / 2147483648
        }
        function pick(items) { return items[Math.floor(next() * items.length)] }

        function row(n) {
            const choice = next()
            const body = choice < 0.4 ? "picture" : choice < 0.6 ? "bank" : choice < 0.7 ? "link" : "text"
            const quoted = next() < 0.3
            const isAgent = next() < 0.5
            const picture = pick(pictures)
            return {
                kind: "message", dayLabel: "", messageId: "m-" + n, mine: isAgent, body: body,
                attachment: body === "text" ? "" : body, showsText: body === "text",
                framed: !(body === "picture" && !quoted), hasReactions: false,
                bodyText: body === "picture" ? "" : "Tin nhắn số " + n + (next() < 0.5
                    ? " dài hơn một chút để xuống dòng nhiều lần trong bong bóng chat này" : ""),
                mediaUrl: body === "picture" || body === "link" ? picture.url : "",
                isBarePicture: body === "picture" && !quoted, hasQuote: quoted, quoteTitle: "Trần Thị Hoa",
                quoteText: "[Hình ảnh]", bankAmountText: "350.000₫", isPending: next() < 0.2,
                footerItem: next() < 0.1 ? "retry" : "", footerText: "", firstInRun: true, lastInRun: true, showsSenderName: false,
                senderName: "", orderId: "", linkSymbol: "doc", deleteTitle: ""
            }
        }

        function init() {
            for (const p of pictures)
                TestSupport.putInMemory(p.url, "#e0a0b0", p.width, p.height, Qt.size(240, 320))
            rows.clear()
            root.width = 700
            log.clear()
        }

        function test_rowsHandedOnBetweenEveryKind_data() {
            return [ { tag: "sequence 2", seed: 2 }, { tag: "sequence 4", seed: 4 }, { tag: "sequence 6", seed: 6 } ]
        }
        function test_rowsHandedOnBetweenEveryKind(data) {
            state = data.seed
            for (let n = 0; n < 40; ++n)
                rows.append(row(n))
            for (let step = 0; step < 600; ++step) {
                const turn = next()
                if (turn < 0.3) {
                    const at = Math.floor(next() * rows.count)
                    rows.set(at, row(step))
                } else if (turn < 0.7) {
                    list.contentY = next() * Math.max(0, list.contentHeight - list.height)
                } else if (turn < 0.8) {
                    root.width = 300 + next() * 900
                } else if (turn < 0.9) {
                    const at = Math.floor(next() * rows.count)
                    rows.setProperty(at, "isPending", !rows.get(at).isPending)
                } else {
                    verify(TestSupport.nextFrame(list))
                }
                compare(log.warnings, [], "after turn " + step)
            }
            verify(TestSupport.nextFrame(list))
            compare(log.warnings, [])
        }
    }
}
