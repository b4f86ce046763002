import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport
import "readingplace.js" as Place

// The "Nội bộ" tab over a real session on the fake service's internal chat store, with the harness's realtime
// hub and clock: the list's states and search, opening chats in both layouts and from a notification, the open
// chat's refresh loop, its alert, the reply jump with its highlight, scrolling, photos and files, and leaving.
Item {
    id: root
    width: 1000
    height: 700

    property QtObject list: null

    Component {
        id: chatsComponent
        InternalChatsView { anchors.fill: parent; session: Session; list: root.list }
    }

    TestCase {
        name: "InternalChats"
        when: windowShown

        property string shop
        property string minh
        property string thu

        function init() {
            verify(SessionHarness.signIn("", "ws-own"))
            SessionHarness.serveInternalChat()
            root.list = null
        }
        // The group "Cả tiệm", a direct chat with Minh (3 unread) and one with Thu (muted by no one).
        function seed() {
            shop = SessionHarness.addInternalChat("group", "Cả tiệm", ["u-minh", "u-thu", "u-dung"])
            SessionHarness.postInternal(shop, "u-lan", 1, "Chào cả nhà")
            SessionHarness.markInternalRead(shop)
            minh = SessionHarness.addInternalChat("direct", "", ["u-minh"])
            SessionHarness.postInternal(minh, "u-minh", 3)
            thu = SessionHarness.addInternalChat("direct", "", ["u-thu"])
        }
        function make(regular) {
            root.list = SessionHarness.internalChatList()
            const view = createTemporaryObject(chatsComponent, root, { regular: regular !== false })
            verify(view)
            return view
        }
        function row(view, id) {
            tryVerify(() => findChild(view, "row-" + id) !== null)
            return findChild(view, "row-" + id)
        }
        function openChat(view) {
            tryVerify(() => findChild(view, "internalChatView") !== null)
            const chat = findChild(view, "internalChatView")
            tryVerify(() => chat.model !== null)
            return chat
        }
        function sleeps() { return JSON.stringify(SessionHarness.hubSleeps()) }
        function messagesRead() { return SessionHarness.requestCount("GET", "/api/internal-chats/*/messages") }

        function test_emptyListOffersAGroupAndSearchFindsNothing() {
            const view = make()
            const empty = findChild(view, "emptyState")
            tryVerify(() => empty.visible)
            compare(findChild(empty, "title").text, "Chưa có cuộc trò chuyện")
            compare(findChild(empty, "message").text,
                    "Nhắn tin riêng tư với đồng nghiệp hoặc tạo nhóm. Chỉ người trong cuộc trò chuyện mới đọc được.")
            const create = findChild(empty, "createGroupButton")
            verify(create.visible)
            mouseClick(create)
            compare(view.controller.picker, "group")
            let picker = null
            tryVerify(() => (picker = findChild(view, "peoplePicker")) !== null && picker.opened)
            compare(picker.mode, "group")
            mouseClick(findChild(picker.header, "cancelButton"))
            tryCompare(view.controller, "picker", "")
            tryVerify(() => findChild(view, "peoplePicker") === null)

            // Blanks keep every chat, but the raw text is not empty: "Không tìm thấy", alone.
            view.controller.search = "   "
            compare(findChild(empty, "title").text, "Không tìm thấy")
            verify(!findChild(empty, "message").visible)
            verify(!create.visible)
        }

        function test_onlyTheSpinnerShowsWhileAnEmptyListLoads() {
            const view = make()
            SessionHarness.serveHeld("GET", "/api/internal-chats", 200, "[]")
            root.list.startReload()
            const spinner = findChild(view, "loadingSpinner")
            // Not at once: a list that answers at once flashes no spinner.
            verify(!spinner.visible)
            tryVerify(() => spinner.visible)
            verify(!findChild(view, "emptyState").visible)
            SessionHarness.releaseHeld()
            tryVerify(() => !spinner.visible)
            verify(findChild(view, "emptyState").visible)
        }

        function test_searchFiltersByDisplayName() {
            seed()
            SessionHarness.addInternalChat("group", "", ["u-dung"])
            const view = make()
            const list = findChild(view, "chatList")
            tryCompare(list, "count", 4)
            view.controller.search = "NHÓM"
            compare(list.count, 1)
            view.controller.search = "Kho"
            compare(list.count, 0)
            compare(findChild(findChild(view, "emptyState"), "title").text, "Không tìm thấy")
            view.controller.search = "văn minh"
            compare(list.count, 1)
            view.controller.search = ""
            compare(list.count, 4)

            // Typed on a plain keyboard, without accents, the words still find their chats.
            const field = findChild(findChild(view, "internalChatSearch"), "searchField")
            mouseClick(field)
            for (const ch of "tiem")
                keyClick(ch)
            compare(view.controller.search, "tiem")
            compare(list.count, 1)
            verify(row(view, shop).visible)
            keySequence("Ctrl+A")
            for (const ch of "van minh")
                keyClick(ch === " " ? Qt.Key_Space : ch)
            compare(list.count, 1)
            verify(row(view, minh).visible)
        }

        function test_rowsShowPreviewBadgeAndMentionMark() {
            seed()
            SessionHarness.postInternal(shop, "u-thu", 1, "@Nguyễn Thị Lan duyệt giúp em", ["u-lan"])
            const view = make()
            // Each line's drawing, as its row's content.
            const group = row(view, shop).contentItem
            compare(group.preview, "Thu: @Nguyễn Thị Lan duyệt giúp em")
            verify(group.unread && group.mentioned, "the mention mark")
            compare(group.badgeText, "1")
            verify(group.group, "the group badge")
            const direct = row(view, minh).contentItem
            compare(direct.title, "Trần Văn Minh")
            compare(direct.preview, "Tin 3")
            verify(!direct.group)
            compare(row(view, thu).contentItem.preview, "Chưa có tin nhắn")
            verify(!row(view, thu).contentItem.unread)
        }

        function test_wideLayoutHighlightsAndReplacesTheChat() {
            seed()
            const view = make(true)
            verify(findChild(view, "detailPlaceholder").visible)
            mouseClick(row(view, shop))
            const first = openChat(view)
            compare(first.chatId, shop)
            fuzzyCompare(findChild(row(view, shop), "rowBackground").color.a, 0.12, 0.01)
            compare(findChild(row(view, minh), "rowBackground").color.a, 0)

            mouseClick(row(view, shop))
            verify(openChat(view) === first, "the same row keeps its screen")

            mouseClick(row(view, minh))
            tryVerify(() => openChat(view).chatId === minh)
            verify(openChat(view) !== first)
            compare(findChild(row(view, shop), "rowBackground").color.a, 0)
        }

        function test_narrowLayoutPushesAndOpenReplacesTheStack() {
            seed()
            const view = make(false)
            const stack = findChild(view, "internalChatStack")
            mouseClick(row(view, shop))
            tryCompare(stack, "depth", 2)
            verify(view.hidesTabBar)
            view.controller.tap(minh)
            tryCompare(stack, "depth", 3)
            // A notification's chat is the only one on the stack.
            SessionHarness.openInternalChatNotification(thu)
            tryCompare(view.controller.path, "length", 1)
            compare(view.controller.path[0], thu)
            tryCompare(stack, "depth", 2)
            compare(stack.currentItem.chatId, thu)
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "depth", 1)
            verify(!view.hidesTabBar)
        }

        function test_notificationOpensTheChatAndIsCleared() {
            seed()
            const view = make(true)
            const lists = SessionHarness.requestCount("GET", "/api/internal-chats")
            SessionHarness.openInternalChatNotification(minh)
            tryCompare(view.controller, "selectedId", minh)
            verify(SessionHarness.requestCount("GET", "/api/internal-chats/" + minh) >= 1)
            compare(SessionHarness.requestCount("GET", "/api/internal-chats"), lists + 1)
            tryVerify(() => SessionHarness.pendingInternalChat() === "")
            compare(openChat(view).chatId, minh)
        }

        function test_refusedNotificationIsReportedOnceAndCleared() {
            seed()
            const view = make(true)
            SessionHarness.serve("GET", "/api/internal-chats/c-gone", 403, '{"message":"Bạn không ở trong cuộc trò chuyện này"}')
            SessionHarness.openInternalChatNotification("c-gone")
            tryVerify(() => SessionHarness.pendingInternalChat() === "")
            const reports = SessionHarness.internalReports()
            compare(reports.length, 1)
            verify(reports[0].indexOf("InternalChatsController.openFromNotification: ") === 0, reports[0])
            verify(reports[0].indexOf("chat=c-gone") > 0, reports[0])
            verify(!view.controller.hasSelection)
            wait(50)
            compare(SessionHarness.internalReports().length, 1)
        }

        function test_aSecondNotificationMeanwhileIsOpenedNext() {
            seed()
            const view = make(true)
            SessionHarness.serveHeld("GET", "/api/internal-chats/" + shop, 404, '{"message":"Không thấy"}')
            SessionHarness.openInternalChatNotification(shop)
            verify(SessionHarness.waitForRequests("GET", "/api/internal-chats/" + shop, 1))
            SessionHarness.openInternalChatNotification(thu)
            tryCompare(view.controller, "selectedId", thu)
            tryVerify(() => SessionHarness.pendingInternalChat() === "")
            SessionHarness.releaseHeld()
            wait(50)
            compare(view.controller.selectedId, thu)
            compare(SessionHarness.internalReports().length, 0, "the cancelled run reports nothing")
        }

        function test_theOpenChatRefreshesOnItsHubAndZeroesItsUnreadCount() {
            seed()
            SessionHarness.postInternal(minh, "u-minh", 1, "@Nguyễn Thị Lan chị ơi", ["u-lan"])
            const view = make(true)
            const before = row(view, minh)
            compare(before.unread, 4)
            compare(before.mentions, 1)
            const reads = messagesRead()
            mouseClick(before)
            const chat = openChat(view)
            tryCompare(chat.messageList.list, "count", 4)
            compare(messagesRead(), reads + 1)
            tryCompare(row(view, minh), "unread", 0)
            compare(row(view, minh).mentions, 1, "the mention count stays")
            tryVerify(() => sleeps() === "[3000]")

            SessionHarness.wakeHub("conversations")
            wait(20)
            compare(messagesRead(), reads + 1)
            SessionHarness.postInternal(minh, "u-minh", 1, "Em tới rồi")
            SessionHarness.setHubConnected(true)
            SessionHarness.wakeHub("internalChat")
            tryCompare(chat.messageList.list, "count", 5)
            compare(messagesRead(), reads + 2)
            tryVerify(() => sleeps() === "[30000]")
            SessionHarness.setHubConnected(false)
            SessionHarness.advanceClock(30000)
            tryVerify(() => sleeps() === "[3000]")
            // The next sleep starts with the refresh; its request follows.
            tryVerify(() => messagesRead() === reads + 3)

            // Minimised: no loop at all; shown again: a refresh and the count zeroed again.
            chat.controller.windowVisibility = Window.Minimized
            tryVerify(() => sleeps() === "[]")
            SessionHarness.advanceClock(60000)
            compare(messagesRead(), reads + 3)
            chat.controller.windowVisibility = Window.Windowed
            tryVerify(() => sleeps() === "[3000]")
            compare(messagesRead(), reads + 4)
        }

        function test_theAlertShowsTheErrorAndClearsIt() {
            seed()
            SessionHarness.serve("GET", "/api/internal-chats/" + minh + "/messages", 500, '{"message":"Máy chủ đang bận"}')
            const view = make(true)
            mouseClick(row(view, minh))
            const chat = openChat(view)
            tryVerify(() => chat.model.hasError)
            const alert = findChild(chat, "chatErrorAlert")
            tryVerify(() => alert.opened)
            compare(alert.title, "Có lỗi")
            compare(findChild(alert.contentItem, "errorText").text, "Máy chủ đang bận")
            mouseClick(findChild(alert.footer, "errorClose"))
            tryVerify(() => !chat.model.hasError)
        }

        function test_jumpCentresAndHighlightsForAWhile() {
            seed()
            SessionHarness.setInternalPageSize(5)
            SessionHarness.postInternal(thu, "u-thu", 11)
            const target = SessionHarness.postInternal(thu, "u-thu", 1, "Tin gốc")
            SessionHarness.postInternal(thu, "u-minh", 7)
            const second = SessionHarness.postInternal(thu, "u-thu", 1, "Tin thứ hai")
            SessionHarness.postInternal(thu, "u-minh", 10)
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            const list = chat.messageList.list
            tryCompare(list, "count", 5)
            // The target, the 12th of 30, lies three pages back (26-30 are loaded; 11-15 holds it).
            const before = messagesRead()
            chat.controller.jump(target)
            tryCompare(chat.controller, "flashId", target)
            compare(messagesRead(), before + 3)
            compare(list.count, 20)
            const index = chat.controller.rows.indexOf(target)
            compare(index, 1)
            const item = list.itemAtIndex(index)
            verify(item !== null)
            const middle = item.mapToItem(list, 0, item.height / 2).y
            verify(middle > 0 && middle < list.height, "in view: " + middle)
            verify(item.message.highlighted)

            SessionHarness.advanceClock(800)
            chat.controller.jump(second)
            tryCompare(chat.controller, "flashId", second)
            SessionHarness.advanceClock(800)
            compare(chat.controller.flashId, second, "the first jump leaves the moved highlight alone")
            SessionHarness.advanceClock(799)
            compare(chat.controller.flashId, second)
            SessionHarness.advanceClock(1)
            tryCompare(chat.controller, "flashId", "")
        }

        function test_aJumpOutOfReachKeepsThePagesAndSaysWhy() {
            seed()
            SessionHarness.setInternalPageSize(2)
            const first = SessionHarness.postInternal(thu, "u-thu", 1, "Tin đầu tiên")
            SessionHarness.postInternal(thu, "u-thu", 39)
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            tryCompare(chat.messageList.list, "count", 2)
            chat.controller.jump(first)
            tryVerify(() => chat.model.hasError)
            compare(chat.model.errorMessage, "Tin gốc đã bị xóa hoặc nằm ngoài phần lịch sử bạn xem được")
            compare(chat.messageList.list.count, 2 + 15 * 2)
            compare(chat.controller.flashId, "")
        }

        function test_aNewerMessageScrollsToTheBottomAnOlderPageDoesNot_data() {
            return [{ tag: "at the top", row: 0 }, { tag: "some rows down", row: 7 }]
        }
        // Scrolled up, the member loads the older page: the row they were reading stays where it was on screen.
        // A newer message then brings the end into view.
        function test_aNewerMessageScrollsToTheBottomAnOlderPageDoesNot(data) {
            seed()
            SessionHarness.setInternalPageSize(20)
            SessionHarness.postInternal(thu, "u-thu", 45)
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            const list = chat.messageList.list
            tryCompare(list, "count", 20)
            tryVerify(() => list.atYEnd)
            // The opening's load and its scroll to the end are over before the member scrolls up.
            tryCompare(chat.model, "isLoading", false)
            verify(TestSupport.nextFrame(list))
            chat.messageList.followsEnd = false
            list.positionViewAtIndex(data.row, ListView.Beginning)
            list.contentY += 10
            verify(TestSupport.nextFrame(list))
            const isMessage = item => item.messageId !== undefined
            const before = Place.firstOnScreen(list, isMessage)
            verify(before !== null)
            // The header lies above the estimated rows: its button is pressed directly.
            findChild(list, "loadOlder").clicked()
            tryCompare(list, "count", 40)
            waitForItemPolished(list)
            verify(TestSupport.nextFrame(list))
            const kept = Place.rowOf(list, before.id, isMessage)
            verify(kept !== null, "the row read before is still made")
            fuzzyCompare(kept.mapToItem(list, 0, 0).y, before.y, 3, "the row read before stays where it was")
            verify(!list.atYEnd, "an older page leaves the list where it is")
            // Every row drawn shows what its own message says: a day label only where the day changes (the
            // row that was first before the load no longer starts the day). The last row of the older page is
            // brought beside it, the rows already made staying made.
            list.positionViewAtIndex(19, ListView.Center)
            verify(TestSupport.nextFrame(list))
            const day = item => new Date(item.message.createdAt).toDateString()
            for (let i = 1; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                const previous = list.itemAtIndex(i - 1)
                if (item && previous)
                    compare(item.message.showsDay, day(item) !== day(previous), "the day label of row " + i)
            }

            SessionHarness.postInternal(thu, "u-minh", 1, "Tin mới")
            SessionHarness.wakeHub("internalChat")
            tryCompare(list, "count", 41)
            tryVerify(() => list.atYEnd)
        }

        function test_photosAreNamedByTheirPlaceAndFilesCarryTheirType() {
            seed()
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            tryVerify(() => !chat.model.isLoading)
            const first = SessionHarness.writePicture("a.png", 3000, 1500)
            const third = SessionHarness.writePicture("c.png", 40, 40)
            chat.composer.photoItems = [first, Qt.resolvedUrl("file:///khong/co/anh.png"), third]
            tryVerify(() => SessionHarness.bodies("POST", "/api/internal-chats/*/messages").length === 1, 10000)
            tryCompare(chat.composer.photoItems, "length", 0, 5000, "the selection empties once sent")
            const names = SessionHarness.bodies("POST", "/api/upload/presign").map(b => JSON.parse(b).filename).sort()
            compare(names.length, 2)
            verify(/^photo-\d+-1\.jpg$/.test(names[0]), names[0])
            verify(/^photo-\d+-3\.jpg$/.test(names[1]), names[1])
            compare(names[0].split("-")[1], names[1].split("-")[1], "one stamp for the batch")

            // A chosen file of exactly 20 MiB is sent as it is; one byte more is refused before it is read.
            chat.controller.sendPicked(SessionHarness.writeSparseFile("bang-cham-cong.pdf", 20971520))
            tryVerify(() => SessionHarness.bodies("POST", "/api/internal-chats/*/messages").length === 2, 20000)
            const presigns = SessionHarness.bodies("POST", "/api/upload/presign")
            const last = JSON.parse(presigns[presigns.length - 1])
            compare(last.filename, "bang-cham-cong.pdf")
            compare(last.content_type, "application/pdf")
            chat.controller.sendPicked(SessionHarness.writeSparseFile("qua-lon.bin", 20971521))
            tryCompare(chat.model, "errorMessage", "Tệp tối đa 20MB")
        }

        function test_leavingAGroupClosesTheChatAndReloadsTheList() {
            seed()
            const view = make(true)
            mouseClick(row(view, shop))
            const chat = openChat(view)
            const lists = SessionHarness.requestCount("GET", "/api/internal-chats")
            chat.controller.left()
            tryVerify(() => findChild(view, "detailPlaceholder") !== null && findChild(view, "detailPlaceholder").visible)
            verify(!view.controller.hasSelection)
            tryVerify(() => SessionHarness.requestCount("GET", "/api/internal-chats") === lists + 1)
        }

        // The chat's pieces in the screen.
        function bubbleOf(chat, messageId) {
            let found = null
            tryVerify(() => (found = findChild(chat.messageList.list, "message-" + messageId)) !== null)
            return found
        }

        function test_aRowIsTheBubbleAndItsActionsReachTheChat() {
            seed()
            const asked = SessionHarness.postInternal(thu, "u-thu", 1, "Mai ai mở cửa?")
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            tryCompare(chat.messageList.list, "count", 1)
            const bubble = bubbleOf(chat, asked)
            compare(bubble.shownText, "Mai ai mở cửa?")
            verify(bubble.footerText !== "", "its time")

            // Reply: the message becomes the reply target, the composer shows it and takes the focus.
            bubble.replyRequested()
            compare(chat.model.replyingToId, asked)
            verify(chat.composer.focused)
            tryVerify(() => findChild(chat, "replyBar").visible)

            bubble.reacted("👍")
            tryVerify(() => SessionHarness.requestCount("PUT", "/api/internal-chats/*/messages/" + asked + "/reactions") === 1)
            tryVerify(() => findChild(bubbleOf(chat, asked), "reactionChips") !== null)

            bubble.imageTapped("https://cdn.tiembanh.vn/anh.jpg")
            compare(chat.viewing, "https://cdn.tiembanh.vn/anh.jpg")
            const viewer = findChild(chat, "viewedImage")
            tryVerify(() => viewer.opened)
            viewer.close()
            tryCompare(chat, "viewing", "")

            bubble.jumpRequested(asked)
            tryCompare(chat.controller, "flashId", asked)
            tryVerify(() => bubbleOf(chat, asked).highlighted)

            bubbleOf(chat, asked).chosen("delete")
            tryVerify(() => SessionHarness.requestCount("DELETE", "/api/internal-chats/*/messages/" + asked) === 1)
        }

        function test_theComposerSendsTheDraftAsAReply() {
            seed()
            const asked = SessionHarness.postInternal(thu, "u-thu", 1, "Mai ai mở cửa?")
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            tryCompare(chat.messageList.list, "count", 1)
            bubbleOf(chat, asked).replyRequested()
            const field = findChild(chat, "composerField")
            tryVerify(() => field.editor.activeFocus)
            for (const c of "em mo")
                keyClick(c)
            compare(chat.composer.draft, "em mo")
            mouseClick(findChild(chat, "sendButton"))
            compare(chat.composer.draft, "", "the field empties at once")
            tryVerify(() => SessionHarness.bodies("POST", "/api/internal-chats/*/messages").length === 1)
            const sent = JSON.parse(SessionHarness.bodies("POST", "/api/internal-chats/*/messages")[0])
            compare(sent.content, "em mo")
            compare(sent.reply_to_id, asked)
            tryCompare(chat.messageList.list, "count", 2)
            verify(!findChild(chat, "replyBar").visible)
        }

        function test_chooseAFileOpensTheFileChooser() {
            seed()
            const view = make(true)
            mouseClick(row(view, thu))
            const chat = openChat(view)
            const composer = findChild(chat, "composer")
            mouseClick(findChild(composer, "attachButton"))
            let menu = null
            tryVerify(() => (menu = findChild(composer, "attachMenu")) !== null && menu.opened)
            waitForItemPolished(menu.contentItem)
            mouseClick(findChild(menu, "chooseFile"))
            verify(chat.composer.importing)
            const chooser = findChild(chat, "fileChooser")
            tryVerify(() => chooser.visible)
            // In the user's own folders, not in the program's working folder.
            compare(chooser.currentFolder, PickerFolders.documents())
            chooser.reject()
            tryVerify(() => !chat.composer.importing)

            mouseClick(findChild(composer, "photoButton"))
            const photos = findChild(composer, "photoPicker")
            tryVerify(() => photos.visible)
            compare(photos.currentFolder, PickerFolders.pictures())
            photos.reject()
            tryVerify(() => !photos.visible)
        }

        function test_theNewChatMenuOpensThePickerAndItsChatOpens() {
            seed()
            const view = make(true)
            mouseClick(findChild(view, "newChatButton"))
            const menu = findChild(view, "newChatMenu")
            tryVerify(() => menu.opened)
            waitForItemPolished(menu.contentItem)
            mouseClick(findChild(menu, "newDirect"))
            compare(view.controller.picker, "direct")
            let sheet = null
            tryVerify(() => (sheet = findChild(view, "peoplePicker")) !== null && sheet.opened && !sheet.picker.loading)
            compare(sheet.mode, "direct")
            compare(sheet.exclude.length, 0)
            verify(sheet.chatList === root.list)
            waitForRendering(sheet.contentItem)
            let person = null
            tryVerify(() => (person = findChild(sheet.contentItem, "person_u-dung")) !== null)
            mouseClick(person)
            mouseClick(findChild(sheet.header, "confirmButton"))
            tryVerify(() => view.controller.hasSelection && view.controller.selectedId !== "")
            tryCompare(openChat(view).model, "title", "Đặng Dũng")
            tryCompare(view.controller, "picker", "")
            tryVerify(() => findChild(view, "peoplePicker") === null)
        }

        function test_theRemindersButtonOpensTheChatsReminders() {
            seed()
            const view = make(true)
            mouseClick(row(view, shop))
            const chat = openChat(view)
            tryVerify(() => chat.model.isAdmin)
            const lists = SessionHarness.requestCount("GET", "/api/internal-chats/" + shop + "/reminders")
            mouseClick(findChild(chat, "remindersButton"))
            let sheet = null
            tryVerify(() => (sheet = findChild(chat, "internalRemindersSheet")) !== null && sheet.opened)
            compare(sheet.chatId, shop)
            compare(sheet.myId, "u-lan")
            verify(sheet.isGroupAdmin)
            tryVerify(() => SessionHarness.requestCount("GET", "/api/internal-chats/" + shop + "/reminders") === lists + 1)
            sheet.close()
            tryVerify(() => findChild(chat, "internalRemindersSheet") === null)
            verify(!chat.showReminders)
            // Every opening asks afresh.
            mouseClick(findChild(chat, "remindersButton"))
            tryVerify(() => (sheet = findChild(chat, "internalRemindersSheet")) !== null && sheet.opened)
            tryVerify(() => SessionHarness.requestCount("GET", "/api/internal-chats/" + shop + "/reminders") === lists + 2)
        }

        function test_theMembersButtonOpensTheSheetAndLeavingClosesTheChat() {
            seed()
            const view = make(true)
            mouseClick(row(view, shop))
            const chat = openChat(view)
            tryVerify(() => chat.model.isGroup)
            mouseClick(findChild(chat, "membersButton"))
            let sheet = null
            tryVerify(() => (sheet = findChild(chat, "membersSheet")) !== null && sheet.opened)
            verify(sheet.chat === chat.model)
            const lists = SessionHarness.requestCount("GET", "/api/internal-chats")
            sheet.confirmLeave = true
            const confirm = findChild(sheet, "leaveConfirm")
            tryVerify(() => confirm.visible)
            mouseClick(confirm)
            tryVerify(() => !view.controller.hasSelection)
            tryVerify(() => findChild(view, "detailPlaceholder") !== null && findChild(view, "detailPlaceholder").visible)
            tryVerify(() => SessionHarness.requestCount("GET", "/api/internal-chats") === lists + 1)
        }
    }
}
