import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Renders the internal chat's pieces to PNG files in the build folder's "screenshots" folder, for people to
// look at: the bubbles (mentions, a quote, one picture, a grid, a file, a deleted message, reactions), the
// composer with its mention pop-up and reply banner, an admin's members sheet and the picker for a new group.
// Nothing here is compared with a reference picture.
Rectangle {
    id: root
    width: 640
    height: 980
    color: "white"

    InternalChatHarness { id: harness }

    Component {
        id: listComponent
        ListView {
            id: list
            property InternalChatViewModel chat
            property var rows
            readonly property InternalBubbleParts parts: InternalBubbleParts {}
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            model: list.rows
            delegate: MessageRow {
                width: ListView.view.width
                parts: list.parts
                avatarRoom: !mine && list.chat.isGroup
                topSpace: (message?.showName ?? false) ? 6 : 0
                padding: 2
                swipeToReply: true
            }
        }
    }
    Component {
        id: composerComponent
        Item {
            property alias composer: bar.composer
            anchors.fill: parent
            InternalComposer {
                id: bar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }
    }
    Component {
        id: stateComponent
        InternalComposerState {}
    }
    Component {
        id: membersComponent
        InternalMembersSheet {}
    }
    Component {
        id: pickerComponent
        PeoplePickerSheet {}
    }

    TestCase {
        name: "InternalChatScreenshots"
        when: windowShown

        // What a wait may take in the sanitized build on a loaded machine before it counts as failed (the
        // default five seconds ran out once for the mention pop-up there).
        readonly property int patience: 20000

        function save(item, name) {
            verify(TestSupport.nextFrame(item))
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, patience, name)
        }

        function test_bubbles() {
            // Pictures at an address that refuses at once: no test waits on a name lookup of the outside network.
            const cake = "https://127.0.0.1:1/noibo/banh-kem.jpg"
            const shelf = ["https://127.0.0.1:1/noibo/ke-1.jpg", "https://127.0.0.1:1/noibo/ke-2.jpg",
                           "https://127.0.0.1:1/noibo/ke-3.jpg", "https://127.0.0.1:1/noibo/ke-4.jpg"]
            TestSupport.putInMemory(cake, "#e8a0b4", 640, 480)
            const colours = ["#a0c8e8", "#f3d38a", "#b8e0b0", "#d0b0e8"]
            for (let i = 0; i < shelf.length; ++i)
                TestSupport.putInMemory(shelf[i], colours[i], 400, 400)
            const chatId = harness.makeChat("group", "Cả tiệm", ["u-lan", "u-an", "u-binh"], ["u-lan"])
            const first = harness.post(chatId, "u-an", "@Lan ơi, chiều nay @Trần Bình giao 20 hộp bánh cho chị Hoa nhé", ["u-lan", "u-binh"])
            harness.add(chatId, { senderId: "u-lan", content: "Ok em, để chị báo @Nguyễn An luôn",
                                  replyTo: { messageId: first, senderId: "u-an", preview: "@Lan ơi, chiều nay @Trần Bình giao 20 hộp bánh cho chị Hoa nhé" },
                                  mentions: [{ userId: "u-an", name: "Nguyễn An" }],
                                  reactions: [{ emoji: "👍", userIds: ["u-an", "u-binh"] }, { emoji: "❤️", userIds: ["u-binh"] }] })
            harness.add(chatId, { senderId: "u-binh", type: "image", content: "Mẫu bánh mới", mediaUrls: [cake],
                                  reactions: [{ emoji: "🔥", userIds: ["u-lan"] }] })
            harness.add(chatId, { senderId: "u-binh", type: "image", content: "", mediaUrls: shelf })
            harness.add(chatId, { senderId: "u-an", type: "file", mediaUrl: "https://127.0.0.1:1/noibo/bao-gia-thang-5.pdf", fileName: "bao-gia-thang-5.pdf" })
            harness.add(chatId, { senderId: "u-lan", content: "Tin này sẽ bị xóa", deleted: true })
            const chat = harness.open(chatId)
            const list = createTemporaryObject(listComponent, root, { chat: chat, rows: harness.rows(chat) })
            tryVerify(() => list.count >= 6 && list.count === list.chat.messages.rowCount(), patience)
            list.positionViewAtBeginning()
            save(root, "internalchat-bubbles")
        }

        function test_composer() {
            const chatId = harness.makeChat("group", "Bếp", ["u-lan", "u-an", "u-binh", "u-chi", "u-dung", "u-em", "u-giang"], ["u-lan"])
            const quoted = harness.post(chatId, "u-an", "Ai lấy giúp em 2 khay trứng với?")
            const chat = harness.open(chatId)
            const state = createTemporaryObject(stateComponent, root, { chat: chat })
            const composer = createTemporaryObject(composerComponent, root, { composer: state })
            chat.replyTo(quoted)
            state.draft = "Để anh @"
            tryVerify(() => findChild(composer, "mentionPopup").visible, patience)
            root.height = 520
            save(root, "internalchat-composer")
            root.height = 980
        }

        function test_membersSheetOfAnAdmin() {
            const chatId = harness.makeChat("group", "Cả tiệm", ["u-lan", "u-an", "u-binh", "u-chi"], ["u-lan", "u-an"])
            const sheet = createTemporaryObject(membersComponent, root, { chat: harness.open(chatId) })
            sheet.open()
            tryVerify(() => sheet.opened, patience)
            save(root, "internalchat-members")
        }

        function test_pickerInGroupMode() {
            const sheet = createTemporaryObject(pickerComponent, root, { mode: "group", chatList: harness.chatList() })
            sheet.open()
            tryVerify(() => sheet.opened && !sheet.picker.loading, patience)
            sheet.picker.name = "Ca sáng"
            sheet.picker.toggle("u-an")
            sheet.picker.toggle("u-chi")
            save(root, "internalchat-picker")
        }
    }
}
