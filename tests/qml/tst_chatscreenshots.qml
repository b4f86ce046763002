import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders a chat (text, pictures, a reply quote, reactions, a bank card, a group of runs and a failed
// message) wide and compact to PNG files in the build folder's "screenshots" folder, for people to look at.
// Nothing here is compared with a reference picture.
Rectangle {
    id: root
    width: 900
    height: 720
    color: "white"

    ShellHarness { id: harness }

    Component {
        id: chatComponent
        CustomerChatView {
            anchors.fill: parent
            session: harness.session
            conversationId: "c-1"
        }
    }

    TestCase {
        name: "ChatScreenshots"
        when: windowShown

        function save(item, name) {
            verify(TestSupport.nextFrame(item))
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }
        function message(id, minutes, fields) {
            const at = TestSupport.minutesAgo(minutes)
            const m = { id: id, conversation_id: "c-1", sender_type: "contact", content: "", message_type: "text",
                        created_at: at }
            for (const key in fields)
                m[key] = fields[key]
            return m
        }

        function test_chat_data() {
            return [
                { tag: "wide", width: 900, height: 760 },
                { tag: "compact", width: 430, height: 820 },
            ]
        }

        function test_chat(data) {
            root.width = data.width
            root.height = data.height
            harness.make(true)
            // Pictures at an address that refuses at once: no test waits on a name lookup of the outside network.
            const cake = "https://127.0.0.1:1/chat/banh-kem.jpg"
            const shop = "https://127.0.0.1:1/chat/tiem.jpg"
            TestSupport.putInMemory(cake, "#e8a0b4", 640, 480)
            TestSupport.putInMemory(shop, "#a0c8e8", 480, 640)
            const list = [
                message("m-1", 90, { content: "Chào shop, bánh kem dâu size 20 còn không ạ?" }),
                message("m-2", 89, { content: "Cho em xem mẫu với" }),
                message("m-3", 80, { sender_type: "agent", content: "Dạ còn ạ, mẫu đây chị nhé", status: "read",
                                     metadata: { sender_name: "Lan" } }),
                message("m-4", 79, { sender_type: "agent", message_type: "image", media_url: cake,
                                     metadata: { sender_name: "Lan" },
                                     reactions: [{ icon: "/-heart", reactor_name: "Hoa" }, { icon: "👍" }] }),
                message("m-5", 60, { message_type: "image", media_url: shop }),
                message("m-6", 30, { content: "Lấy cái này nha shop", metadata: { reply_to_preview: "Dạ còn ạ, mẫu đây chị nhé",
                                                                              reply_to_sender_name: "Tiệm Bánh Lan" } }),
                message("m-7", 12, { content: "Đã chuyển khoản đặt cọc", metadata: { bank_tx: { amount: 150000 } },
                                     reactions: [{ icon: "❤️" }, { icon: "❤️" }] }),
                message("m-8", 10, { sender_type: "agent", content: "Dạ shop nhận được rồi ạ, cảm ơn chị!",
                                     status: "delivered" }),
            ]
            list.reverse()
            harness.serveMessages("c-1", JSON.stringify(list), list.length)
            harness.failSends(500)
            verify(harness.signIn())
            const chat = createTemporaryObject(chatComponent, root)
            tryCompare(chat.list, "count", list.length + 1)
            chat.draft = "Chị lấy thêm nến nhé?"
            mouseClick(findChild(chat, "sendButton"))
            tryVerify(() => findChild(chat.list, "retryButton") !== null)
            chat.model.dismissError()
            chat.list.positionViewAtEnd()
            waitForItemPolished(chat.list)
            save(chat, "chat-" + data.tag)
        }
    }
}
