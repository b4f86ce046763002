import QtQuick
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders the "Nội bộ" tab to PNG files in the build folder's "screenshots" folder, for people to look at: the
// list wide with a chat open and narrow, and a chat with day labels, a system notice and a reminder card.
// Nothing here is compared with a reference picture.
Rectangle {
    id: root
    width: 1000
    height: 720
    color: "white"

    property QtObject list: null

    Component {
        id: chatsComponent
        InternalChatsView { anchors.fill: parent; session: Session; list: root.list }
    }

    TestCase {
        name: "InternalChatScreenshots"
        when: windowShown

        function save(item, name) {
            verify(TestSupport.nextFrame(item))
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }

        function seed() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serveInternalChat()
            const shop = SessionHarness.addInternalChat("group", "Cả tiệm", ["u-minh", "u-thu", "u-dung"])
            SessionHarness.postInternal(shop, "u-lan", 1, "Chào cả nhà, tuần này mình chạy khuyến mãi bánh kem dâu nhé!")
            SessionHarness.postInternal(shop, "u-minh", 1, "Dạ chị, em in tờ rơi luôn ạ")
            SessionHarness.postInternal(shop, "u-minh", 1, "Chiều em mang ra tiệm")
            SessionHarness.advanceClock(24 * 3600 * 1000)
            SessionHarness.fireInternalReminder(shop, "u-thu", "Họp đầu tháng")
            SessionHarness.postInternal(shop, "u-dung", 1, "Kho còn 12 hộp dâu tây, đủ cho hai ngày")
            SessionHarness.markInternalRead(shop)
            SessionHarness.postInternal(shop, "u-thu", 1, "@Nguyễn Thị Lan chị duyệt giúp em mẫu tờ rơi với", ["u-lan"])
            const minh = SessionHarness.addInternalChat("direct", "", ["u-minh"])
            SessionHarness.postInternal(minh, "u-lan", 1, "Minh ơi, mai em vào ca sớm được không?")
            SessionHarness.postInternal(minh, "u-minh", 1, "Dạ được chị")
            SessionHarness.addInternalChat("group", "Kho", ["u-dung"])
            root.list = SessionHarness.internalChatList()
            return shop
        }

        function test_listWideWithAChat() {
            root.width = 1000
            root.height = 720
            const shop = seed()
            const view = createTemporaryObject(chatsComponent, root, { regular: true })
            tryVerify(() => findChild(view, "row-" + shop) !== null)
            view.controller.tap(shop)
            tryVerify(() => findChild(view, "internalChatView") !== null)
            const chat = findChild(view, "internalChatView")
            tryVerify(() => chat.model !== null && chat.messageList.list.count >= 6)
            tryVerify(() => chat.model.title === "Cả tiệm")
            save(root, "internalchat-wide")
        }

        function test_listNarrow() {
            root.width = 420
            root.height = 800
            const shop = seed()
            const view = createTemporaryObject(chatsComponent, root, { regular: false })
            tryVerify(() => findChild(view, "row-" + shop) !== null)
            save(root, "internalchat-narrow")
            view.controller.tap(shop)
            tryVerify(() => findChild(view, "internalChatView") !== null)
            const chat = findChild(view, "internalChatView")
            tryVerify(() => chat.model !== null && chat.messageList.list.count >= 6)
            save(root, "internalchat-narrow-chat")
        }
    }
}
