import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The internal chat's composer over a real chat model on the fake service: the send button, the mention
// pop-up and picking, the attachment menu (tag, paste), the reply banner, the upload bar and failed sends.
Item {
    id: root
    width: 700
    height: 500

    InternalChatHarness { id: harness }

    Component {
        id: stateComponent
        InternalComposerState {}
    }
    Component {
        id: composerComponent
        InternalComposer {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }

    TestCase {
        name: "InternalComposer"
        when: windowShown

        property string everyone

        function initTestCase() {
            everyone = harness.makeChat("group", "Cả tiệm",
                                        ["u-lan", "u-an", "u-binh", "u-chi", "u-dung", "u-em", "u-giang", "u-hoa"], ["u-lan"])
        }

        function make(chatId, load) {
            const chat = harness.open(chatId, load === undefined ? true : load)
            const state = createTemporaryObject(stateComponent, root, { chat: chat })
            const composer = createTemporaryObject(composerComponent, root, { composer: state })
            waitForRendering(composer)
            return { chat: chat, state: state, composer: composer }
        }

        function openAttachMenu(c) {
            tryVerify(() => findChild(c.composer, "attachMenu") === null, 5000, "the last menu is gone")
            mouseClick(findChild(c.composer, "attachButton"))
            let menu = null
            tryVerify(() => (menu = findChild(c.composer, "attachMenu")) !== null && menu.opened)
            waitForItemPolished(menu.contentItem)
            const names = []
            for (let i = 0; i < menu.count; ++i)
                names.push(menu.itemAt(i).objectName)
            return { menu: menu, names: names }
        }

        // Types as a user does, one key at a time, into whatever has the focus.
        function type(text) {
            for (const ch of text)
                keyClick(ch === " " ? Qt.Key_Space : ch)
        }

        // Each send empties the box and greys the button out; the next message carries only what was typed
        // after it, whether it goes by Enter or by the button.
        function test_typedMessagesGoOneByOne() {
            const c = make(everyone)
            const field = findChild(c.composer, "composerField")
            const send = findChild(c.composer, "sendButton")
            const sent = () => harness.requestCount("POST", "/api/internal-chats/*/messages")
            const lastContent = () => JSON.parse(harness.lastBody("POST", "/api/internal-chats/*/messages")).content
            mouseClick(field)
            tryVerify(() => field.editor.activeFocus)
            const before = sent()
            const messages = [{ text: "hop luc 3 gio", by: "Enter" }, { text: "nhe", by: "Enter" },
                              { text: "ok", by: "button" }]
            for (let i = 0; i < messages.length; ++i) {
                type(messages[i].text)
                compare(c.state.draft, messages[i].text)
                verify(send.enabled)
                if (messages[i].by === "Enter")
                    keyClick(Qt.Key_Return)
                else
                    mouseClick(send)
                compare(field.editor.text, "", messages[i].text + ": the box is empty after the send")
                verify(findChild(field, "placeholder").visible)
                verify(!send.enabled)
                tryVerify(() => sent() === before + i + 1)
                compare(lastContent(), messages[i].text)
                // A send typed while this one is still on its way would be refused and put back: the member
                // types the next message once this one has reached the chat.
                tryVerify(() => !c.chat.sending.isSending, 5000, messages[i].text + ": the send has ended")
                if (messages[i].by === "Enter")
                    verify(field.editor.activeFocus, "the focus stays in the box")
            }
        }

        function test_sendButtonFollowsTheDraft() {
            const c = make(everyone)
            const send = findChild(c.composer, "sendButton")
            verify(!send.enabled)
            c.state.draft = "  \n\t "
            verify(!send.enabled)
            compare(findChild(c.composer, "sendIcon").color.a, 0.5)
            c.state.sendDraft()
            compare(c.state.draft, "  \n\t ", "a blank draft is not sent")
            c.state.draft = " Chào "
            verify(send.enabled)
            compare(findChild(c.composer, "sendIcon").color, Theme.blue)
        }

        function test_popupShowsFiveNeverTheMember() {
            const c = make(everyone)
            const popup = findChild(c.composer, "mentionPopup")
            verify(!popup.visible)
            c.state.draft = "@"
            verify(popup.visible)
            compare(c.state.mentionCandidates.length, 5)
            compare(c.state.mentionCandidates.map(m => m.userId), ["u-an", "u-binh", "u-chi", "u-dung", "u-em"])
            verify(findChild(popup, "candidate4") !== null)
            compare(findChild(popup, "candidate5"), null)
            let dividers = 0
            for (let i = 0; i < 5; ++i)
                dividers += findChild(findChild(popup, "candidate" + i).parent, "divider").visible ? 1 : 0
            compare(dividers, 4)

            c.state.draft = "xin@"
            verify(!popup.visible, "an @ after a letter opens nothing")
            c.state.draft = "chào @dung"
            compare(c.state.mentionCandidates.map(m => m.userId), ["u-dung"], "accents aside")
            c.state.draft = "chào @d"
            compare(c.state.mentionCandidates.map(m => m.userId), ["u-dung", "u-giang"], "đ counts as d")
            c.state.draft = "chào @dung "
            verify(!popup.visible)
        }

        function test_pickWritesTheNameAndRecordsIt() {
            const c = make(everyone)
            c.state.draft = "chào @ng"
            compare(c.state.mentionCandidates.map(m => m.name), ["Nguyễn An", "Phạm Dũng", "Đỗ Giang"], "Dũng holds ng without its accent")
            waitForRendering(c.composer) // the pop-up has its place above the input row
            mouseClick(findChild(c.composer, "candidate0"))
            compare(c.state.draft, "chào @Nguyễn An ")
            compare(c.state.pendingMentions["u-an"], "Nguyễn An")
            verify(c.state.focused)
            verify(!findChild(c.composer, "mentionPopup").visible)
            compare(findChild(c.composer, "composerField").text, "chào @Nguyễn An ")
        }

        function test_tagItemNeedsAGroupOrTwoMembers() {
            harness.setClipboardText("chữ")
            const directId = harness.makeChat("direct", "", ["u-lan", "u-binh"], [])
            const direct = make(directId, false)
            let opened = openAttachMenu(direct)
            compare(opened.names, ["chooseFile"], "no paste (no picture) and no tag before the detail")
            opened.menu.close()
            direct.chat.startLoad()
            tryVerify(() => direct.chat.members.length === 2)
            opened = openAttachMenu(direct)
            compare(opened.names, ["chooseFile", "tagColleague"])
            mouseClick(opened.menu.itemAt(1))
            compare(direct.state.draft, "@")
            verify(direct.state.focused)

            const group = make(everyone)
            group.state.draft = "chào"
            opened = openAttachMenu(group)
            compare(opened.names, ["chooseFile", "tagColleague"])
            mouseClick(opened.menu.itemAt(1))
            compare(group.state.draft, "chào @")
            verify(findChild(group.composer, "mentionPopup").visible)
            opened = openAttachMenu(group)
            mouseClick(opened.menu.itemAt(0))
            verify(group.state.importing, "Chọn tệp opens the file chooser")
            tryVerify(() => findChild(group.composer, "attachMenu") === null, 5000, "a chosen item closes the menu")
        }

        function test_replyBannerAndCancel() {
            const quoted = harness.post(everyone, "u-an", "Mai giao bánh nhé")
            const c = make(everyone)
            const banner = findChild(c.composer, "replyBar")
            verify(!banner.visible)
            c.chat.replyTo(quoted)
            verify(banner.visible)
            waitForRendering(c.composer) // the banner has its place above the input row
            compare(findChild(banner, "replyTitle").text, "Đang trả lời Nguyễn An")
            compare(findChild(banner, "replyPreview").text, "Mai giao bánh nhé")
            c.state.draft = "Vâng"
            mouseClick(findChild(banner, "cancelReply"))
            verify(!banner.visible)
            compare(c.chat.replyingToId, "")
            compare(c.state.draft, "Vâng")
        }

        function test_sendCarriesMentionsAndClearsTheReply() {
            const quoted = harness.post(everyone, "u-binh", "Ai trực?")
            const c = make(everyone)
            c.chat.replyTo(quoted)
            c.state.draft = "@"
            c.state.pick("u-an")
            c.state.draft = c.state.draft + "và @"
            c.state.pick("u-chi")
            c.state.draft = c.state.draft.replace("@Lê Chi ", "") + "trực"
            const sends = harness.requestCount("POST", "/api/internal-chats/*/messages")
            tryVerify(() => findChild(c.composer, "composerField").editor.activeFocus)
            keyClick(Qt.Key_Return) // the field has the focus after a pick
            compare(c.state.draft, "", "emptied at once")
            tryVerify(() => harness.requestCount("POST", "/api/internal-chats/*/messages") === sends + 1)
            tryCompare(c.chat, "replyingToId", "")
            const body = JSON.parse(harness.lastBody("POST", "/api/internal-chats/*/messages"))
            compare(body.content, "@Nguyễn An và trực")
            compare(body.mentions, ["u-an"], "an erased name is not sent")
            compare(body.reply_to_id, quoted)
            verify(!findChild(c.composer, "replyBar").visible)
        }

        // A failed send gives back the text, the picked colleagues and the reply: the retry sends what the first
        // try did, so the colleagues are still notified.
        function test_failedSendRestoresTextMentionsAndReply_data() {
            return [
                { tag: "a mention and a reply", picks: ["u-an"], reply: true,
                  content: "@Nguyễn An xem giúp", mentions: ["u-an"] },
                { tag: "two mentions", picks: ["u-an", "u-binh"], reply: false,
                  content: "@Nguyễn An @Trần Bình xem giúp", mentions: ["u-an", "u-binh"] },
                { tag: "a reply alone", picks: [], reply: true, content: "xem giúp", mentions: undefined },
            ]
        }

        function test_failedSendRestoresTextMentionsAndReply(data) {
            const quoted = harness.post(everyone, "u-binh", "Hết hàng chưa? " + data.tag)
            const c = make(everyone)
            if (data.reply)
                c.chat.replyTo(quoted)
            for (const id of data.picks) {
                c.state.draft = c.state.draft + "@"
                c.state.pick(id)
            }
            c.state.draft = c.state.draft + "xem giúp"
            const picked = JSON.stringify(c.state.pendingMentions)
            const sends = harness.requestCount("POST", "/api/internal-chats/*/messages")
            harness.fail("POST", "/api/internal-chats/*/messages", 500, "Máy chủ bận")
            c.state.sendDraft()
            compare(c.state.draft, "")
            compare(Object.keys(c.state.pendingMentions).length, 0, "emptied at once")
            tryCompare(c.chat, "errorMessage", "Máy chủ bận")
            tryCompare(c.state, "draft", data.content)
            compare(JSON.stringify(c.state.pendingMentions), picked, "the picked colleagues come back")
            compare(c.chat.replyingToId, data.reply ? quoted : "", "the reply stays")
            compare(findChild(c.composer, "replyBar").visible, data.reply)
            const first = harness.lastBody("POST", "/api/internal-chats/*/messages")
            harness.fail("POST", "/api/internal-chats/*/messages", 0, "")
            c.chat.dismissError()

            c.state.sendDraft()
            tryVerify(() => harness.requestCount("POST", "/api/internal-chats/*/messages") === sends + 2)
            tryCompare(c.state, "draft", "")
            tryVerify(() => c.chat.errorMessage === "" && !c.chat.sending.isSending)
            const body = JSON.parse(harness.lastBody("POST", "/api/internal-chats/*/messages"))
            compare(body, JSON.parse(first), "the retry sends what the first try did")
            compare(body.content, data.content)
            compare(body.mentions, data.mentions)
            compare(body.reply_to_id, data.reply ? quoted : undefined)
            compare(c.chat.replyingToId, "", "a sent reply clears")
        }

        function test_pasteSendsPicturesWithProgress() {
            const chatId = harness.makeChat("group", "Dán", ["u-lan", "u-an"], [])
            const c = make(chatId)
            harness.setClipboardText("chữ")
            let opened = openAttachMenu(c)
            verify(opened.names.indexOf("pasteImages") < 0, "no picture: no paste item")
            opened.menu.close()
            c.state.pasteImages()
            compare(c.chat.errorMessage, "Clipboard không có ảnh")
            c.chat.dismissError()

            harness.setClipboardFiles([harness.pictureFile("a.png", 30, 20), harness.pictureFile("b.txt.png", 5, 5)])
            opened = openAttachMenu(c)
            compare(opened.names, ["chooseFile", "pasteImages", "tagColleague"], "copied picture files count")
            opened.menu.close()

            harness.setClipboardPicture(40, 30)
            harness.hold("PUT", "/internal-storage/*")
            const bar = findChild(c.composer, "uploadBar")
            verify(!bar.visible)
            opened = openAttachMenu(c)
            mouseClick(opened.menu.itemAt(1))
            tryVerify(() => bar.visible)
            verify(findChild(bar, "uploadLabel").text.startsWith("Đang gửi…"))
            harness.release()
            tryVerify(() => !bar.visible)
            verify(harness.settle(c.chat))
            compare(c.chat.errorMessage, "")
            compare(harness.lastMessageType(chatId), "image")
        }
    }
}
