import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders the assistant sheet with an answer and its sources, and the chat's tools and status menus, to PNG
// files in the build folder's "screenshots" folder, for people to look at. Nothing is compared.
Rectangle {
    id: root
    width: 600
    height: 760
    color: Theme.barBackground

    Component {
        id: sheetComponent
        AssistantSheet { conversationId: "c-screenshot" }
    }
    Component {
        id: menusComponent
        Item {
            anchors.fill: parent
            readonly property alias tools: tools
            readonly property alias status: status
            ChatToolsButton { id: tools; x: 16; y: 700; hasAssistant: true; hasMisa: true; canManageOrders: true }
            ChatStatusMenu { id: status; x: 540; y: 12; currentStatus: "pending"; canReply: true }
        }
    }

    TestCase {
        name: "AssistantScreenshots"
        when: windowShown

        // A popup draws in the window's overlay, outside the item that opens it: its own item is grabbed.
        // (Grabbing the whole window while a menu is open leaks the menu's drawing in Qt 6.4.)
        function save(popup, name) {
            let saved = false
            popup.background.parent.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }

        function initTestCase() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serve("GET", "/api/assistant/channels", 200, JSON.stringify([
                { id: "ch-notebook", name: "Sổ tay Tiệm Bánh", type: "notebooklm", notebook_title: "Bảng giá & chính sách" },
                { id: "ch-gpt", name: "ChatGPT", type: "chatgpt", model: "gpt-4o-mini" }]))
            SessionHarness.serve("POST", "/api/assistant/ask", 200, JSON.stringify({ request_id: "r-shot" }))
            SessionHarness.serve("GET", "/api/assistant/requests/*", 200, JSON.stringify({
                status: "done", ms: 2345,
                answer: "Dạ chị ơi, bánh kem dâu 18cm bên em còn ạ, giá 350.000đ. Chị muốn nhận lúc mấy giờ để em chuẩn bị ạ?",
                references: [
                    { n: 1, source_title: "Bảng giá 2026", cited_text: "Bánh kem dâu: 18cm 350.000đ, 22cm 450.000đ." },
                    { n: 2, source_title: "Chính sách giao hàng", cited_text: "Miễn phí giao nội thành cho đơn từ 300.000đ." }] }))
        }

        function test_assistantSheetWithAnAnswer() {
            const sheet = createTemporaryObject(sheetComponent, root)
            sheet.open()
            tryCompare(sheet, "opened", true)
            tryCompare(sheet.model, "channelsLoaded", true, 30000)
            save(sheet, "assistant-sheet-empty")
            mouseClick(findChild(sheet.contentItem, "quickAction"))
            tryCompare(sheet.model, "isBusy", false, 30000)
            const column = findChild(sheet.contentItem, "thread").contentItem.children[0]
            let answer = null
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName.startsWith("bubble_"))
                    answer = column.children[i]
            }
            verify(answer)
            // The answer's rows are laid out in the next frame: a click before it lands where the toggle was.
            waitForItemPolished(sheet.contentItem)
            verify(TestSupport.nextFrame(sheet.contentItem))
            mouseClick(findChild(answer, "sourcesToggle"))
            tryVerify(() => findChild(answer, "source_1") !== null)
            // The thread may lay its rows out anew: the frame is awaited on the sheet, which stays.
            verify(TestSupport.nextFrame(sheet.contentItem), "the expanded sources drawn")
            save(sheet, "assistant-sheet-answer")
            // Closed before it goes: Qt 6.4 leaks the drawing of a popup destroyed while open.
            sheet.close()
            tryCompare(sheet, "visible", false)
        }

        function test_menus() {
            // Stand-ins for the sheets of later features, so that the menu shows every item.
            const standIn = Qt.resolvedUrl("StandInToolSheet.qml")
            ChatToolSheets.order = standIn
            ChatToolSheets.invoice = standIn
            ChatToolSheets.paymentQR = standIn
            const menus = createTemporaryObject(menusComponent, root)
            mouseClick(menus.tools)
            tryCompare(menus.tools.menu, "opened", true)
            save(menus.tools.menu, "chat-tools-menu")
            menus.tools.menu.close()
            tryCompare(menus.tools.menu, "visible", false)
            mouseClick(menus.status)
            tryCompare(menus.status.menu, "opened", true)
            save(menus.status.menu, "chat-status-menu")
            menus.status.menu.close()
            tryCompare(menus.status.menu, "visible", false)
            verify(TestSupport.nextFrame(root), "the closed menus drawn away before they go")
            ChatToolSheets.order = ""
            ChatToolSheets.invoice = ""
            ChatToolSheets.paymentQR = ""
        }
    }
}
