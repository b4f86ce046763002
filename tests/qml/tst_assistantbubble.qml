import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// One entry of the assistant thread, drawn from a message as the thread's list hands it over.
Item {
    id: root
    width: 420
    height: 600

    Component {
        id: bubbleComponent
        AssistantBubble { width: root.width }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "AssistantBubble"
        when: windowShown

        function message(fields) {
            const m = { role: "assistant", text: "", isLoading: false, error: null, noInfo: false, references: [], ms: null }
            for (const key in fields)
                m[key] = fields[key]
            return m
        }

        function make(fields) {
            return createTemporaryObject(bubbleComponent, root, { message: message(fields) })
        }

        function shown(bubble, name) {
            const item = findChild(bubble, name)
            verify(item, name)
            // Visible on screen: the item and every ancestor up to the bubble.
            for (let it = item; it && it !== bubble; it = it.parent) {
                if (!it.visible)
                    return false
            }
            return true
        }

        function test_whatShows_data() {
            const refs = [{ n: 1, sourceTitle: "Menu", citedText: "Bánh kem" }]
            return [
                { tag: "loading: only its row", fields: { isLoading: true, text: "x", error: "e", noInfo: true, references: refs, ms: 5 },
                  visible: ["loadingRow"], hidden: ["errorRow", "answer"] },
                { tag: "error: only the red label", fields: { text: "Dạ có ạ", error: "Trợ lý gặp lỗi", ms: 5 },
                  visible: ["errorRow"], hidden: ["loadingRow", "answer", "actions"] },
                { tag: "no information with an empty text", fields: { noInfo: true, ms: 1200 },
                  visible: ["answer", "answerText", "noInfoNote", "duration"], hidden: ["actions", "sourcesToggle"] },
                { tag: "an answer", fields: { text: "Dạ còn ạ", references: refs, ms: 2345 },
                  visible: ["answerText", "sourcesToggle", "actions", "duration"], hidden: ["noInfoNote", "sources", "errorRow"] },
                { tag: "spaces count as text", fields: { text: "   " }, visible: ["actions"], hidden: ["duration"] },
                { tag: "a question with text: nothing to hand to the customer", fields: { role: "agent", text: "Còn không?" },
                  visible: ["answerText"], hidden: ["actions"] },
            ]
        }

        function test_whatShows(data) {
            const bubble = make(data.fields)
            for (const name of data.visible)
                verify(shown(bubble, name), name + " shows")
            for (const name of data.hidden)
                verify(!shown(bubble, name), name + " is hidden")
        }

        function test_errorAndLoadingTexts() {
            compare(findChild(make({ error: "Đã hủy" }), "errorText").text, "Đã hủy")
            const loading = make({ isLoading: true })
            verify(findChild(loading, "loadingRow").children[1].text === "Trợ lý đang trả lời… (có thể mất vài chục giây)")
            compare(findChild(make({ noInfo: true }), "noInfoNote").text,
                    "Trợ lý không tìm thấy thông tin phù hợp trong tài liệu.")
        }

        function test_duration_data() {
            return [
                { tag: "2345 ms", ms: 2345, text: "2.3 giây" },
                { tag: "0 ms", ms: 0, text: "0.0 giây" },
                { tag: "500 ms", ms: 500, text: "0.5 giây" },
                { tag: "an exact tie rounds to even", ms: 1250, text: "1.2 giây" },
                { tag: "the other exact tie", ms: 750, text: "0.8 giây" },
                { tag: "above a tie", ms: 2350, text: "2.4 giây" },
            ]
        }

        function test_duration(data) {
            compare(findChild(make({ text: "Dạ", ms: data.ms }), "duration").text, data.text)
        }

        function test_sourcesFold() {
            const bubble = make({ text: "Dạ", references: [
                { n: 3, sourceTitle: "Bảng giá", citedText: "dòng 1\ndòng 2\ndòng 3\ndòng 4\ndòng 5\ndòng 6" },
                { n: null, sourceTitle: "Menu", citedText: null },
                { n: null, sourceTitle: null, citedText: "<b>không đậm</b>" },
            ] })
            const toggle = findChild(bubble, "sourcesToggle")
            compare(toggle.text, "Nguồn (3)")
            compare(findChild(bubble, "sourcesChevron").name, "chevron.down")
            verify(!shown(bubble, "sources"))
            mouseClick(toggle)
            compare(findChild(bubble, "sourcesChevron").name, "chevron.up")
            verify(shown(bubble, "sources"))
            const first = findChild(bubble, "source_0")
            compare(findChild(first, "sourceTitle").text, "[3] Bảng giá")
            const cited = findChild(first, "sourceCited")
            compare(cited.maximumLineCount, 4)
            tryVerify(() => cited.truncated, 5000, "cut after the fourth line")
            const second = findChild(bubble, "source_1")
            compare(findChild(second, "sourceTitle").text, "Menu")
            verify(!findChild(second, "sourceCited").visible, "no cited text: one line")
            const third = findChild(bubble, "source_2")
            compare(findChild(third, "sourceTitle").text, "Nguồn")
            compare(findChild(third, "sourceCited").textFormat, Text.PlainText)
            mouseClick(toggle)
            verify(!shown(bubble, "sources"))

            // The fold belongs to the bubble, not to the message it draws.
            mouseClick(toggle)
            bubble.message = message({ text: "Dạ, đã sửa", references: [{ n: 1, sourceTitle: "x", citedText: null }] })
            verify(shown(bubble, "sources"))
        }

        function test_buttonsHandOverTheWholeText_data() {
            return [
                { tag: "an answer", role: "assistant", text: "  Dạ còn ạ\n" },
                { tag: "only spaces", role: "assistant", text: "   " },
            ]
        }

        function test_buttonsHandOverTheWholeText(data) {
            const bubble = make({ role: data.role, text: data.text })
            const inserted = createTemporaryObject(spyComponent, root, { target: bubble, signalName: "insert" })
            const sent = createTemporaryObject(spyComponent, root, { target: bubble, signalName: "send" })
            compare(findChild(bubble, "insertButton").text, "Chèn vào ô soạn")
            compare(findChild(bubble, "sendButton").text, "Gửi cho khách")
            mouseClick(findChild(bubble, "insertButton"))
            mouseClick(findChild(bubble, "sendButton"))
            compare(inserted.count, 1)
            compare(inserted.signalArguments[0][0], data.text)
            compare(sent.count, 1)
            compare(sent.signalArguments[0][0], data.text)
        }

        // WCAG's contrast ratio of two opaque colours.
        function contrast(a, b) {
            const channel = c => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
            const la = luminance(a)
            const lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // A button's title stands out from the fill under it, seen over the (grey) answer's own colour.
        function test_buttonTitlesStandOutFromTheirFill_data() {
            return [{ tag: "insertButton", button: "insertButton" }, { tag: "sendButton", button: "sendButton" }]
        }

        function test_buttonTitlesStandOutFromTheirFill(data) {
            const bubble = make({ role: "assistant", text: "Còn bánh không?" })
            const under = findChild(bubble, "bubble").color
            const button = findChild(bubble, data.button)
            const fill = button.background.color
            const alpha = fill.a * button.background.opacity
            const seen = Qt.rgba(fill.r * alpha + under.r * (1 - alpha), fill.g * alpha + under.g * (1 - alpha),
                                 fill.b * alpha + under.b * (1 - alpha), 1)
            const title = findChild(button, "buttonTitle")
            compare(title.text, button.text)
            const ratio = contrast(title.color, seen)
            // The light-blue button measured 2.9, the filled one more.
            verify(ratio >= 2.5, data.tag + ": contrast " + ratio.toFixed(2))
        }

        function test_sides() {
            const question = make({ role: "agent", text: "Còn không?" })
            const bubble = findChild(question, "bubble")
            compare(bubble.x + bubble.width, root.width, "a question sits at the trailing edge")
            compare(bubble.color, Theme.blue)
            const answer = findChild(make({ text: "Dạ" }), "bubble")
            compare(answer.x, 0)
            compare(answer.color, Theme.chatOther)
            verify(answer.width <= root.width - 24)
        }
    }
}
