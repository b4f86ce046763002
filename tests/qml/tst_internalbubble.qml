import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The internal chat's message rows over real chat models on the fake service: the bubble content (deleted
// notice, quote, images, file, mentions), the row (sides, avatar, name), the swipe to reply, the menu with
// its copies, and the reaction chips.
Item {
    id: root
    width: 700
    height: 900

    InternalChatHarness { id: harness }

    Component {
        id: listComponent
        ListView {
            id: list
            property InternalChatViewModel chat
            property var rows
            readonly property InternalBubbleParts parts: InternalBubbleParts {}
            property var replies: []
            property var reactions: []
            property var jumps: []
            property var deletions: []
            property var taps: []
            anchors.fill: parent
            spacing: 4
            model: list.rows
            // The message list's way of making a row: every role under its name, rows handed on to other
            // messages as they scroll in; as the chat screen makes them, without a screen to act on.
            reuseItems: true
            delegate: MessageRow {
                id: bubble
                objectName: "row_" + messageId
                width: ListView.view.width
                parts: list.parts
                avatarRoom: !mine && list.chat.isGroup
                topSpace: (message?.showName ?? false) ? 6 : 0
                padding: 2
                swipeToReply: true
                canReply: !(message?.isDeleted ?? false)
                onChosen: (action) => {
                    if (action === "copy" || action === "copyCaption")
                        InternalChatPieces.copyText(message?.content ?? "")
                    else if (action === "copyImage")
                        InternalChatPieces.copyImage((message?.imageUrls ?? [])[0] ?? "")
                    else if (action === "delete")
                        list.deletions = list.deletions.concat([messageId])
                }
                onReplyRequested: list.replies = list.replies.concat([messageId])
                onReacted: (emoji) => list.reactions = list.reactions.concat([emoji])
                onJumpRequested: (id) => list.jumps = list.jumps.concat([id])
                onImageTapped: (url) => list.taps = list.taps.concat([url])
            }
        }
    }

    TestCase {
        name: "InternalBubble"
        when: windowShown

        property string group
        property string direct

        function initTestCase() {
            group = harness.makeChat("group", "Cả tiệm", ["u-lan", "u-an", "u-binh"], ["u-lan"])
            direct = harness.makeChat("direct", "", ["u-lan", "u-an"], [])
        }

        function show(chatId) {
            const chat = harness.open(chatId)
            const list = createTemporaryObject(listComponent, root, { chat: chat, rows: harness.rows(chat) })
            tryVerify(() => list.count === chat.messages.rowCount())
            return list
        }

        function row(list, id) {
            list.positionViewAtEnd()
            let found = null
            tryVerify(() => (found = findChild(list, "row_" + id)) !== null)
            waitForRendering(found)
            return found
        }

        // A bubble's text, drawn with its mentions highlighted.
        function textOf(row) {
            return row.shownText
        }

        function visibleChild(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }

        function test_deletedPlaceholderHidesEverything() {
            const chat = harness.makeChat("group", "Xóa", ["u-lan", "u-an"], [])
            const id = harness.add(chat, { senderId: "u-an", type: "image", content: "@Lan xem",
                                           mediaUrls: ["http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg"],
                                           replyTo: { messageId: "x", senderId: "u-an", preview: "trước" },
                                           reactions: [{ emoji: "👍", userIds: ["u-lan"] }],
                                           mentions: [{ userId: "u-lan", name: "Lan" }], deleted: true })
            const list = show(chat)
            const bubble = row(list, id)
            verify(visibleChild(bubble, "deletedText"))
            compare(findChild(bubble, "deletedText").text, "Tin nhắn đã bị xóa")
            for (const name of ["quote", "imageGrid", "singleImage", "bodyText", "reactionChips"])
                verify(!visibleChild(bubble, name), name)
            compare(bubble.shownText, "", "no text")
            verify(!bubble.framed, "no fill")

            // No menu and no drag.
            mouseClick(bubble, 100, bubble.height / 2, Qt.RightButton)
            compare(findChild(bubble, "messageMenu"), null)
            mouseDrag(bubble, 100, bubble.height / 2, 80, 0)
            compare(bubble.dragX, 0)
            compare(list.replies.length, 0)
        }

        function test_quoteJumpsOnlyWithAnId() {
            const chat = harness.makeChat("group", "Trích", ["u-lan", "u-an"], [])
            const quoted = harness.post(chat, "u-an", "Bánh xong chưa?")
            const withId = harness.add(chat, { senderId: "u-lan", content: "Rồi", replyTo: { messageId: quoted, senderId: "u-lan", preview: "Bánh xong chưa?" } })
            const without = harness.add(chat, { senderId: "u-an", content: "Ừ", replyTo: { senderId: "u-gone", deleted: true } })
            const list = show(chat)

            const mine = row(list, withId)
            compare(findChild(mine, "quoteName").text, "Bạn")
            compare(findChild(mine, "quotePreview").text, "Bánh xong chưa?")
            compare(findChild(mine, "quote").width, 240)
            mouseClick(findChild(mine, "quote"))
            compare(list.jumps, [quoted])

            const other = row(list, without)
            compare(findChild(other, "quoteName").text, "Người dùng đã xóa")
            compare(findChild(other, "quotePreview").text, "Tin nhắn đã bị xóa")
            verify(findChild(other, "quotePreview").font.italic)
            mouseClick(findChild(other, "quote"))
            compare(list.jumps, [quoted])
        }

        function test_imagesOneOrAGrid_data() {
            return [
                { tag: "one valid among invalid", urls: ["http://a b/c.jpg", "PICTURE", ""], single: true },
                { tag: "two", urls: 2, columns: 2, rows: 1 },
                { tag: "three", urls: 3, columns: 3, rows: 1 },
                { tag: "four", urls: 4, columns: 2, rows: 2 },
                { tag: "five", urls: 5, columns: 2, rows: 3 },
            ]
        }
        function test_imagesOneOrAGrid(data) {
            const path = "/grid-" + data.tag.replace(/ /g, "-") + ".png"
            const picture = data.single ? TestSupport.servePicture(path, "#34c759", 300, 200)
                                        : TestSupport.servePicture(path, "#34c759", 1280, 960)
            let urls = []
            if (Array.isArray(data.urls))
                urls = data.urls.map(u => u === "PICTURE" ? picture : u)
            else
                for (let i = 0; i < data.urls; ++i)
                    urls.push(picture + "?n=" + i)
            const chat = harness.makeChat("group", "Ảnh " + data.tag, ["u-lan", "u-an"], [])
            const id = harness.add(chat, { senderId: "u-an", type: "image", content: "", mediaUrls: urls })
            const list = show(chat)
            const bubble = row(list, id)
            compare(textOf(bubble), "", "no caption")
            if (data.single) {
                verify(visibleChild(bubble, "singleImage"))
                verify(!visibleChild(bubble, "imageGrid"))
                const image = findChild(bubble, "singleImage")
                tryVerify(() => image.width === 240, 10000, "fitted to 240 wide")
                compare(Math.round(image.height), 160)
                mouseClick(image)
                compare(list.taps, [picture])
                return
            }
            const grid = findChild(bubble, "imageGrid")
            verify(grid.visible)
            compare(grid.width, 240)
            compare(grid.columns, data.columns)
            const cell = findChild(bubble, "gridCell0")
            compare(cell.width, (240 - 3 * (data.columns - 1)) / data.columns)
            compare(cell.height, cell.width)
            compare(Math.round(grid.height), Math.round(data.rows * cell.height + (data.rows - 1) * 3))
            // A 1280 × 960 photo is decoded small enough for the grid, yet still covers its cell.
            const image = findChild(cell, "cellImage")
            tryCompare(image, "phase", CachedImage.Success, 10000)
            const ratio = bubble.Screen.devicePixelRatio
            verify(image.sourceSize.width <= 240 * ratio && image.sourceSize.height <= 240 * ratio,
                   "decoded at " + image.sourceSize)
            verify(image.sourceSize.width >= cell.width * ratio && image.sourceSize.height >= cell.height * ratio,
                   "covers its cell at " + image.sourceSize)
        }

        function test_fileLinkOnlyForWebAddresses() {
            const chat = harness.makeChat("group", "Tệp", ["u-lan", "u-an"], [])
            const named = harness.add(chat, { senderId: "u-an", type: "file", mediaUrl: "https://files.example/bao-gia.pdf", fileName: "bao-gia.pdf" })
            const unnamed = harness.add(chat, { senderId: "u-an", type: "file", mediaUrl: "https://files.example/x" })
            const local = harness.add(chat, { senderId: "u-an", type: "file", mediaUrl: "file:///etc/passwd", fileName: "passwd", content: "xem" })
            const list = show(chat)
            compare(findChild(row(list, named), "fileName").text, "bao-gia.pdf")
            verify(findChild(row(list, named), "fileName").font.underline)
            compare(findChild(row(list, unnamed), "fileName").text, "Tệp đính kèm")
            const localRow = row(list, local)
            verify(!visibleChild(localRow, "fileLink"))
            compare(localRow.shownText, "xem")
            verify(!InternalChatPieces.openFile("file:///etc/passwd"))
        }

        // Rows scrolled away come back with other messages: each shows its own message's text, quote, picture,
        // reactions and deletion, and nothing of the message it showed before.
        function test_reusedRowsShowTheirOwnMessage() {
            const chat = harness.makeChat("group", "Dài", ["u-lan", "u-an"], [])
            const picture = TestSupport.servePicture("/reuse.png", "#34c759", 300, 200)
            const byId = {}
            for (let i = 0; i < 40; ++i) {
                const fields = { senderId: i % 4 < 2 ? "u-an" : "u-lan", content: "Tin số " + i }
                if (i % 3 === 0)
                    fields.reactions = [{ emoji: "👍", userIds: ["u-an"] }]
                if (i % 5 === 0)
                    fields.replyTo = { messageId: "x", senderId: "u-an", preview: "Trích " + i }
                if (i % 7 === 0) {
                    fields.type = "image"
                    fields.mediaUrls = [picture]
                    fields.content = ""
                }
                if (i % 11 === 10)
                    fields.deleted = true
                byId[harness.add(chat, fields)] = fields
            }
            const list = show(chat)
            // A short list, so that its newest page scrolls through several screens.
            list.anchors.fill = undefined
            list.width = root.width
            list.height = 240
            verify(list.count >= 20)
            list.positionViewAtEnd()

            const shown = [] // each row made, with the messages it showed
            function check() {
                waitForItemPolished(list)
                verify(TestSupport.nextFrame(list))
                for (let i = 0; i < list.count; ++i) {
                    const row = list.itemAtIndex(i)
                    if (row === null)
                        continue
                    const id = row.message.messageId
                    const f = byId[id]
                    verify(f !== undefined)
                    const tag = id + ": "
                    const deleted = f.deleted === true
                    compare(visibleChild(row, "deletedText"), deleted, tag + "deleted")
                    compare(textOf(row) !== "", !deleted && f.content !== "", tag + "text")
                    if (!deleted && f.content !== "")
                        verify(textOf(row).indexOf(f.content) >= 0, tag + "text")
                    compare(visibleChild(row, "quote"), !deleted && f.replyTo !== undefined, tag + "quote")
                    if (!deleted && f.replyTo !== undefined)
                        compare(findChild(row, "quotePreview").text, f.replyTo.preview, tag + "quote")
                    compare(visibleChild(row, "singleImage"), !deleted && f.type === "image", tag + "picture")
                    compare(visibleChild(row, "reactionChips"), !deleted && f.reactions !== undefined, tag + "reactions")
                    compare(row.dragX, 0, tag + "at rest")
                    let entry = shown.find(e => e.row === row)
                    if (entry === undefined) {
                        entry = { row: row, ids: [] }
                        shown.push(entry)
                    }
                    if (entry.ids.indexOf(id) < 0)
                        entry.ids.push(id)
                }
            }
            check()
            for (let steps = 0; !list.atYBeginning && steps < 100; ++steps) {
                list.contentY = Math.max(list.originY, list.contentY - list.height / 2)
                check()
            }
            verify(list.atYBeginning)
            for (let steps = 0; !list.atYEnd && steps < 100; ++steps) {
                list.contentY = Math.min(list.contentY + list.height / 2, list.originY + list.contentHeight - list.height)
                check()
            }
            verify(shown.some(e => e.ids.length > 1), "rows were handed on to other messages")
        }

        function test_sidesAvatarAndName() {
            const mineId = harness.post(group, "u-lan", "Của Lan")
            const otherId = harness.post(group, "u-an", "Của An")
            const nextId = harness.post(group, "u-an", "Lại An")
            const groupList = show(group)
            const mine = row(groupList, mineId)
            const other = row(groupList, otherId)
            const mineBubble = findChild(mine, "bubble")
            const otherBubble = findChild(other, "bubble")
            verify(mineBubble.mapToItem(mine, 0, 0).x + mineBubble.width > mine.width - 2, "own at the trailing side")
            compare(otherBubble.mapToItem(other, 0, 0).x, 34, "a colleague's after the avatar")
            verify(!mine.avatarDrawn)
            verify(other.avatarDrawn)
            compare(other.shownAvatarName, "Nguyễn An")
            compare(other.shownSenderName, "Nguyễn An")
            compare(mine.shownSenderName, "")
            compare(mine.fillColor, Theme.chatMe)
            compare(other.fillColor, Theme.chatOther)
            verify(other.drawnTexts.indexOf("Của An") >= 0)

            // The run goes on: the name stands above its first only, the avatar beside each.
            const next = row(groupList, nextId)
            verify(next.avatarDrawn, "the avatar stays without the name")
            compare(next.shownSenderName, "")

            const directId = harness.post(direct, "u-an", "Riêng")
            const directList = show(direct)
            const directRow = row(directList, directId)
            verify(!directRow.avatarDrawn)
            compare(findChild(directRow, "bubble").mapToItem(directRow, 0, 0).x, 0)
        }

        function test_mentionsAndMarkupShowAsWritten() {
            const chat = harness.makeChat("group", "Nhắc", ["u-lan", "u-an"], [])
            const mention = harness.post(chat, "u-an", "@Lan xem <b>x</b>", ["u-lan"])
            const markup = harness.post(chat, "u-an", "<b>x</b><img src=\"" + TestSupport.servePicture("/markup.png", "red", 10, 10) + "\">")
            const list = show(chat)
            // Both are drawn as plain text, the mention's run highlighted; no text item reads either as markup.
            const highlighted = row(list, mention)
            compare(highlighted.shownText, "@Lan xem <b>x</b>")
            compare(highlighted.shownHighlights, ["@Lan"])
            verify(findChild(highlighted, "bodyText") === null, "no text item of its own")
            const plain = row(list, markup)
            compare(plain.shownText, "<b>x</b><img src=\"" + TestSupport.servePicture("/markup.png", "red", 10, 10) + "\">")
            compare(plain.shownHighlights, [])
            compare(TestSupport.requestCount("/markup.png"), 0, "nothing loads")
        }

        function drag(item, dx, dy) {
            const x = 150
            const y = item.height / 2
            mousePress(item, x, y)
            const steps = 6
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, x + dx * i / steps, y + dy * i / steps, -1, Qt.LeftButton)
            const offset = item.dragX
            mouseRelease(item, x + dx, y + dy)
            return offset
        }

        // A sender the chat does not know yet gets a name once the chat hears of them (here: with the users of
        // a reaction's answer), on rows already made.
        function test_namesFollowTheChatsUsers() {
            const chatId = harness.makeChat("group", "Người mới", ["u-lan", "u-an"], [])
            const reacted = harness.add(chatId, { senderId: "u-an", content: "Chào",
                                                  reactions: [{ emoji: "🔥", userIds: ["u-moi"] }] })
            const fromNewcomer = harness.post(chatId, "u-moi", "Em mới vào ạ")
            const list = show(chatId)
            const bubble = row(list, fromNewcomer)
            compare(bubble.shownSenderName, "Người dùng đã xóa")
            harness.addColleague("u-moi", "Trần Mới")
            list.chat.startReact(reacted, "👍")
            tryCompare(bubble, "shownSenderName", "Trần Mới")
            compare(bubble.shownAvatarName, "Trần Mới")
        }

        function test_swipeToReply() {
            const id = harness.post(group, "u-an", "Vuốt em đi")
            const list = show(group)
            const bubble = row(list, id)

            compare(drag(bubble, 54, 0), 54)
            tryCompare(bubble, "dragX", 0)
            compare(list.replies.length, 0, "54 points: no reply")

            compare(drag(bubble, 55, 2), 55)
            compare(list.replies, [id])
            tryCompare(bubble, "dragX", 0)

            compare(drag(bubble, 90, 0), 70, "capped at 70")
            compare(list.replies.length, 2)
            tryCompare(bubble, "dragX", 0)

            compare(drag(bubble, -80, 0), 0, "to the left: never moves")
            compare(drag(bubble, 40, 40), 0, "not clearly horizontal")
            compare(list.replies.length, 2)
        }

        function test_chipsInOrderAndATapReacts() {
            const id = harness.add(group, { senderId: "u-an", content: "Cảm xúc",
                                            reactions: [{ emoji: "🔥", userIds: ["u-an"] },
                                                        { emoji: "👍", userIds: ["u-an", "u-lan"] }] })
            const list = show(group)
            const bubble = row(list, id)
            const first = findChild(bubble, "chip0")
            const second = findChild(bubble, "chip1")
            compare(first.Accessible.name, "🔥 1 người")
            compare(second.Accessible.name, "👍 2 người")
            compare(findChild(first, "chipCount").text, "1")
            // The emoji in the colour emoji font, larger than its count.
            compare(findChild(first, "chipEmoji").font.family, Theme.emojiFamily)
            verify(findChild(first, "chipEmoji").font.pixelSize > findChild(first, "chipCount").font.pixelSize)
            verify(!first.mine)
            verify(second.mine)
            compare(second.background.border.color, Theme.blue)
            mouseClick(first)
            compare(list.reactions, ["🔥"])
        }

        function openMenu(bubble) {
            tryVerify(() => findChild(bubble, "messageMenu") === null, 5000, "the last menu is gone")
            mouseClick(findChild(bubble, "bubble"), 10, 10, Qt.RightButton)
            let menu = null
            tryVerify(() => (menu = findChild(bubble, "messageMenu")) !== null && menu.opened)
            waitForItemPolished(menu.contentItem)
            return menu
        }

        function titles(menu) {
            const out = []
            for (let i = 0; i < menu.count; ++i)
                out.push(menu.itemAt(i).text)
            return out
        }

        function test_menuCopiesAndPalette() {
            const text = harness.add(group, { senderId: "u-lan", content: "Chép @An nhé", reactions: [{ emoji: "❤️", userIds: ["u-lan"] }],
                                              mentions: [{ userId: "u-an", name: "An" }] })
            const list = show(group)
            const bubble = row(list, text)
            let menu = openMenu(bubble)
            compare(titles(menu), ["Thả cảm xúc", "Trả lời", "Sao chép", "Xóa tin của bạn"])
            const palette = menu.menuAt(0)
            compare(palette.count, 8)
            compare(palette.itemAt(1).text, "❤️  ✓")
            compare(palette.itemAt(0).text, "👍")
            palette.itemAt(1).triggered()
            compare(list.reactions, ["❤️"], "the bare emoji")
            tryVerify(() => findChild(bubble, "messageMenu") === null)

            harness.setClipboardText("trước")
            menu = openMenu(bubble)
            menu.itemAt(2).triggered()
            compare(harness.clipboardText(), "Chép @An nhé")
            tryVerify(() => findChild(bubble, "messageMenu") === null)

            menu = openMenu(bubble)
            menu.itemAt(3).triggered()
            compare(list.deletions, [text])
            tryVerify(() => findChild(bubble, "messageMenu") === null)

            menu = openMenu(bubble)
            menu.itemAt(1).triggered()
            compare(list.replies, [text])
        }

        function test_copyImageFetchesOnlyWebPictures_data() {
            return [
                { tag: "a picture", path: "/copy.png", copies: true },
                { tag: "an error page", path: "/copy-missing.png", status: 404 },
                { tag: "a page that is no picture", path: "/copy-page.html", status: 200 },
                { tag: "a local file", local: true },
            ]
        }
        function test_copyImageFetchesOnlyWebPictures(data) {
            let url
            if (data.local)
                url = "file://" + harness.pictureFile("copy-local.png", 33, 44)
            else if (data.copies)
                url = TestSupport.servePicture(data.path, "#ff9500", 64, 48)
            else
                url = TestSupport.serveReply(data.path, data.status, "<html><body>Không có</body></html>")
            const chat = harness.makeChat("group", "Chép ảnh " + data.tag, ["u-lan", "u-an"], [])
            const id = harness.add(chat, { senderId: "u-an", type: "image", content: "chú thích", mediaUrls: [url] })
            const list = show(chat)
            const bubble = row(list, id)
            // The bubble's own loading (a page that is no picture is fetched twice) ends before the copy counts.
            if (!data.copies && !data.local)
                tryVerify(() => visibleChild(bubble, "imageFailure"), 10000, "the bubble gave up on it")
            harness.setClipboardText("trước")
            const menu = openMenu(bubble)
            compare(titles(menu), ["Thả cảm xúc", "Trả lời", "Sao chép ảnh", "Sao chép chữ"])
            const before = data.local ? 0 : TestSupport.requestCount(data.path)
            const endedBefore = harness.copiesEnded()
            menu.itemAt(2).triggered()
            if (data.copies) {
                tryVerify(() => harness.clipboardPictureSize().width === 64, 10000)
                compare(harness.clipboardPictureSize().height, 48)
                return
            }
            if (!data.local)
                tryVerify(() => TestSupport.requestCount(data.path) === before + 1, 10000)
            tryVerify(() => harness.copiesEnded() === endedBefore + 1, 10000)
            compare(harness.clipboardText(), "trước", "unchanged")
            compare(harness.clipboardPictureSize().width, -1)
        }
    }
}
