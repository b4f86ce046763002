import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The assistant sheet over a real session on the fake service: the session keeps each conversation's
// thread, so every test talks about a conversation of its own.
Item {
    id: root
    width: 560
    height: 720

    Component {
        id: sheetComponent
        AssistantSheet {}
    }
    Component {
        id: hostComponent
        ChatToolSheetHost { conversationId: root.conversation }
    }
    Component { id: spyComponent; SignalSpy {} }

    property string conversation: ""
    property int serial: 0

    TestCase {
        name: "AssistantSheet"
        when: windowShown

        readonly property int replyTimeout: 30000
        readonly property string twoChannels: JSON.stringify([
            { id: "ch-a", name: "Sổ tay bánh", type: "notebooklm", notebook_title: "Menu 2026" },
            { id: "ch-b", name: "ChatGPT", type: "chatgpt", notebook_title: "", model: "" }])
        readonly property string oneChannel: JSON.stringify([{ id: "ch-a", name: "Sổ tay bánh", type: "notebooklm" }])
        readonly property string answer: JSON.stringify({ status: "done", answer: "Dạ còn bánh kem dâu ạ", ms: 2345,
            references: [{ n: 1, source_title: "Menu 2026", cited_text: "Bánh kem dâu 18cm" }] })

        function initTestCase() {
            verify(SessionHarness.signIn("", "ws-own"))
        }

        function init() {
            root.serial += 1
            root.conversation = "c-sheet-" + root.serial
            SessionHarness.serve("GET", "/api/assistant/channels", 200, twoChannels)
            SessionHarness.serve("POST", "/api/assistant/ask", 200, JSON.stringify({ request_id: "r-" + root.serial }))
            SessionHarness.serve("GET", "/api/assistant/requests/*", 200, answer)
        }

        // Sheets still open when a test ends: closed first, since Qt 6.4 leaks the drawing of a popup
        // destroyed while open.
        property var openSheets: []

        function cleanup() {
            for (const sheet of openSheets) {
                if (sheet && sheet.visible) {
                    sheet.close()
                    tryCompare(sheet, "visible", false)
                }
            }
            openSheets = []
        }

        function present() {
            const sheet = createTemporaryObject(sheetComponent, root, { conversationId: root.conversation })
            openSheets.push(sheet)
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }

        function ready() {
            const sheet = present()
            tryCompare(sheet.model, "channelsLoaded", true, replyTimeout)
            // The loaded channels grow the sheet, and it centres again: clicks wait for where it settles.
            waitForItemPolished(sheet.contentItem)
            return sheet
        }

        function child(sheet, name) {
            const item = findChild(sheet.contentItem, name)
            verify(item, name)
            return item
        }

        function openMenu(sheet) {
            mouseClick(child(sheet, "threadMenuButton"))
            const menu = sheet.threadMenu
            tryCompare(menu, "opened", true)
            return menu
        }

        function channelEntries(menu) {
            const names = []
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item && item.visible && item.objectName !== "")
                    names.push(item.objectName + (item.symbol === "checkmark" ? "✓" : ""))
            }
            return names
        }

        // The thread's bubbles, oldest first.
        function bubbles(sheet) {
            const column = child(sheet, "thread").contentItem.children[0]
            const out = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName.startsWith("bubble_"))
                    out.push(column.children[i])
            }
            return out
        }

        function lastAnswerText(sheet) {
            const list = bubbles(sheet)
            return list.length > 0 ? findChild(list[list.length - 1], "answerText").text : ""
        }

        // The service keeps the requests of earlier tests: waits for one more question than `before`.
        function waitForAsk(before) {
            verify(SessionHarness.waitForRequests("POST", "/api/assistant/ask", before + 1))
        }

        function asks() {
            return SessionHarness.requestCount("POST", "/api/assistant/ask")
        }

        function type(sheet, text) {
            const field = child(sheet, "questionField")
            field.forceActiveFocus()
            field.text = text
        }

        function test_startingBeforeTheModel() {
            const sheet = createTemporaryObject(sheetComponent, root, { conversationId: root.conversation })
            verify(sheet.model === null)
            verify(sheet.starting)
            openSheets.push(sheet)
            sheet.open()
            tryCompare(sheet, "opened", true)
            verify(!sheet.starting, "the opening fetches the model at once")
            verify(child(sheet, "threadMenuButton").visible)
            verify(!child(sheet, "startingIndicator").visible)
        }

        function test_whileTheChannelsLoad() {
            SessionHarness.serveHeld("GET", "/api/assistant/channels", 200, twoChannels)
            const loads = SessionHarness.requestCount("GET", "/api/assistant/channels")
            const sheet = present()
            verify(SessionHarness.waitForRequests("GET", "/api/assistant/channels", loads + 1))
            verify(!sheet.model.channelsLoaded)
            verify(child(sheet, "hint").visible)
            verify(!child(sheet, "channelLine").visible)
            verify(!child(sheet, "quickAction").enabled, "no channel chosen yet")
            type(sheet, "Còn bánh không?")
            verify(child(sheet, "sendQuestion").enabled, "a typed question needs no channel")
            const menu = openMenu(sheet)
            compare(channelEntries(menu), ["clearThread"])
            menu.close()
            SessionHarness.releaseHeld()
            tryCompare(sheet.model, "channelsLoaded", true, replyTimeout)
            compare(child(sheet, "channelLine").text, "Sổ tay bánh · Menu 2026")
            verify(child(sheet, "quickAction").enabled)
        }

        function test_noAssistant_data() {
            return [
                { tag: "no channels", status: 200, body: "[]",
                  text: "Kết nối kênh Trợ lý (NotebookLM, ChatGPT, Claude, Gemini) trong mục Tích hợp trên bản web." },
                { tag: "the load failed", status: 500, body: JSON.stringify({ message: "Máy chủ đang bảo trì" }), text: "" },
            ]
        }

        function test_noAssistant(data) {
            SessionHarness.serve("GET", "/api/assistant/channels", data.status, data.body)
            const sheet = ready()
            const empty = child(sheet, "noAssistant")
            verify(empty.visible)
            compare(empty.title, "Chưa có Trợ lý AI")
            if (data.text !== "") {
                compare(empty.message, data.text)
            } else {
                compare(empty.message, sheet.model.channelsError)
                verify(empty.message.indexOf("Máy chủ đang bảo trì") >= 0, empty.message)
            }
            verify(!child(sheet, "inputBar").visible)
            verify(!child(sheet, "thread").visible)

            // Loaded once, even though it failed: the next presentation does not ask again.
            const asked = SessionHarness.requestCount("GET", "/api/assistant/channels")
            sheet.close()
            tryCompare(sheet, "visible", false)
            sheet.open()
            tryCompare(sheet, "opened", true)
            compare(SessionHarness.requestCount("GET", "/api/assistant/channels"), asked)
            verify(child(sheet, "noAssistant").visible)
        }

        function test_channelMenu() {
            const sheet = ready()
            let menu = openMenu(sheet)
            verify(findChild(menu.contentItem, "channelHeader").visible)
            compare(findChild(menu.contentItem, "channelHeader").text, "Kênh trợ lý")
            compare(channelEntries(menu), ["channelHeader", "channel_0✓", "channel_1", "clearThread"])
            tryVerify(() => menu.itemAt(2).y > menu.itemAt(1).y, 5000, "the rows made on opening are laid out")
            mouseClick(menu.itemAt(2))
            compare(sheet.model.selectedChannelId, "ch-b")
            compare(child(sheet, "channelLine").text, "ChatGPT", "no subtitle: the name alone")
            menu = openMenu(sheet)
            compare(channelEntries(menu), ["channelHeader", "channel_0", "channel_1✓", "clearThread"])
            menu.close()
        }

        function test_oneChannelOffersOnlyClearing() {
            SessionHarness.serve("GET", "/api/assistant/channels", 200, oneChannel)
            const sheet = ready()
            compare(child(sheet, "channelLine").text, "Sổ tay bánh")
            const menu = openMenu(sheet)
            compare(channelEntries(menu), ["clearThread"])
            verify(!findChild(menu.contentItem, "clearThread").enabled, "nothing to clear")
            compare(findChild(menu.contentItem, "clearThread").text, "Xóa cuộc trò chuyện")
            menu.close()
        }

        function test_sendButtonTrimsSpacesAndTabsOnly_data() {
            return [
                { tag: "empty", text: "", enabled: false },
                { tag: "spaces and tabs", text: " \t  ", enabled: false },
                { tag: "line breaks", text: "\n\n", enabled: true },
                { tag: "a word", text: "  bánh ", enabled: true },
            ]
        }

        function test_sendButtonTrimsSpacesAndTabsOnly(data) {
            const sheet = ready()
            type(sheet, data.text)
            const send = child(sheet, "sendQuestion")
            compare(send.enabled, data.enabled)
            compare(send.contentItem.opacity, data.enabled ? 1 : 0.5)
        }

        function test_lineBreaksAskForTheSuggestedReply() {
            const sheet = ready()
            type(sheet, "\n")
            const before = asks()
            mouseClick(child(sheet, "sendQuestion"))
            compare(child(sheet, "questionField").text, "", "emptied at once")
            waitForAsk(before)
            compare(SessionHarness.lastBody("POST", "/api/assistant/ask"),
                    JSON.stringify({ channel_id: "ch-a", conversation_id: root.conversation }))
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
            compare(sheet.model.messageCount, 2)
            verify(!child(sheet, "hint").visible)
            tryCompare(findChild(bubbles(sheet)[0], "answerText"), "text", "Gợi ý trả lời cho tin gần nhất của khách")
            tryVerify(() => lastAnswerText(sheet) === "Dạ còn bánh kem dâu ạ")
        }

        // The member's question stays in the sheet: only the answer goes to the composer or the customer.
        function test_onlyTheAnswerOffersItsText() {
            const sheet = ready()
            const field = child(sheet, "questionField")
            // On a loaded machine the sheet may still move to where it settles after a click: a click that
            // lands beside the field is given again (a click in the field changes nothing else).
            tryVerify(() => {
                if (!field.activeFocus)
                    mouseClick(field)
                return field.activeFocus
            }, replyTimeout, "the click lands in the field")
            for (const c of "Con banh kem khong?")
                keyClick(c === " " ? Qt.Key_Space : c)
            compare(field.text, "Con banh kem khong?")
            mouseClick(child(sheet, "sendQuestion"))
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
            tryVerify(() => lastAnswerText(sheet) === "Dạ còn bánh kem dâu ạ")
            const list = bubbles(sheet)
            compare(list.length, 2)
            compare(findChild(list[0], "answerText").text, "Con banh kem khong?")
            verify(!findChild(list[0], "actions").visible, "no buttons on the question")
            verify(!findChild(list[0], "insertButton").visible && !findChild(list[0], "sendButton").visible)
            verify(findChild(list[1], "actions").visible, "the answer's buttons")
        }

        function test_quickActionKeepsTheTypedText() {
            const sheet = ready()
            type(sheet, "đang gõ")
            const before = asks()
            mouseClick(child(sheet, "quickAction"))
            compare(child(sheet, "questionField").text, "đang gõ")
            waitForAsk(before)
            compare(JSON.parse(SessionHarness.lastBody("POST", "/api/assistant/ask")).question, undefined)
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
        }

        function test_answeringDisablesAskingAndClearing() {
            SessionHarness.serveHeld("POST", "/api/assistant/ask", 200, JSON.stringify({ request_id: "r-held" }))
            const sheet = ready()
            type(sheet, "Còn bánh không?")
            const before = asks()
            mouseClick(child(sheet, "sendQuestion"))
            waitForAsk(before)
            verify(sheet.model.isBusy)
            verify(sheet.model.lastIsLoading)
            verify(!child(sheet, "quickAction").enabled)
            type(sheet, "câu nữa")
            compare(child(sheet, "questionField").text, "câu nữa", "typing stays possible")
            verify(!child(sheet, "sendQuestion").enabled)
            const menu = openMenu(sheet)
            verify(!findChild(menu.contentItem, "clearThread").enabled)
            menu.close()
            SessionHarness.releaseHeld()
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
            verify(child(sheet, "sendQuestion").enabled)

            const reopened = openMenu(sheet)
            const clear = findChild(reopened.contentItem, "clearThread")
            verify(clear.enabled)
            mouseClick(clear)
            compare(sheet.model.messageCount, 0)
            verify(child(sheet, "hint").visible)
        }

        function test_theThreadFollowsQuestionsAndAnswers() {
            SessionHarness.serve("GET", "/api/assistant/requests/*", 200, JSON.stringify({
                status: "done", answer: "Dòng\n".repeat(30) }))
            const sheet = ready()
            const thread = child(sheet, "thread")
            for (let i = 0; i < 2; ++i) {
                type(sheet, "Câu " + i)
                mouseClick(child(sheet, "sendQuestion"))
                tryCompare(sheet.model, "isBusy", false, replyTimeout)
                tryVerify(() => thread.contentHeight > thread.height && Math.abs(thread.contentY - (thread.contentHeight - thread.height)) < 1,
                          5000, "at the bottom after answer " + i)
            }
            // A sheet opened on an existing thread stays at its top, and loads no channels again.
            const asked = SessionHarness.requestCount("GET", "/api/assistant/channels")
            sheet.close()
            tryCompare(sheet, "visible", false)
            const again = present()
            compare(again.model.messageCount, 4)
            verify(!child(again, "hint").visible)
            compare(child(again, "thread").contentY, 0)
            compare(SessionHarness.requestCount("GET", "/api/assistant/channels"), asked)
        }

        function test_anAnswerOutlivesTheSheet() {
            SessionHarness.serveHeld("POST", "/api/assistant/ask", 200, JSON.stringify({ request_id: "r-late" }))
            const sheet = ready()
            type(sheet, "Còn không?")
            const before = asks()
            mouseClick(child(sheet, "sendQuestion"))
            waitForAsk(before)
            mouseClick(child(sheet, "closeButton"))
            tryCompare(sheet, "visible", false)
            const again = present()
            compare(child(again, "questionField").text, "", "each presentation starts with an empty field")
            verify(again.model.isBusy, "still answering")
            SessionHarness.releaseHeld()
            tryCompare(again.model, "isBusy", false, replyTimeout)
            tryVerify(() => lastAnswerText(again) === "Dạ còn bánh kem dâu ạ")
        }

        function test_takingAnAnswerClosesTheSheetThroughTheChat() {
            const host = createTemporaryObject(hostComponent, root)
            const inserted = createTemporaryObject(spyComponent, root, { target: host, signalName: "insertText" })
            const refreshes = createTemporaryObject(spyComponent, root, { target: host, signalName: "refreshRequested" })
            host.insertText.connect(() => host.tool = "")
            host.tool = "assistant"
            tryVerify(() => host.toolSheet && host.toolSheet.opened)
            const sheet = host.toolSheet
            tryCompare(sheet.model, "channelsLoaded", true, replyTimeout)
            mouseClick(child(sheet, "quickAction"))
            tryCompare(sheet.model, "isBusy", false, replyTimeout)
            tryVerify(() => lastAnswerText(sheet) === "Dạ còn bánh kem dâu ạ")
            const list = bubbles(sheet)
            mouseClick(findChild(list[list.length - 1], "insertButton"))
            compare(inserted.count, 1)
            compare(inserted.signalArguments[0][0], "Dạ còn bánh kem dâu ạ")
            tryVerify(() => host.toolSheet === null)
            compare(refreshes.count, 1)
        }
    }
}
