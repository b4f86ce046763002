import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The inbox screen over a real session on the fake service: the rows, the overlay states, search and status
// chips, paging, both layouts with the header chip, and the notifications screen.
Item {
    id: root
    width: 1000
    height: 720

    ShellHarness { id: harness }

    Component {
        id: inboxComponent
        InboxView {
            anchors.fill: parent
            session: harness.session
            workspaceId: harness.session ? harness.session.workspaceId : ""
            regular: width >= 700
        }
    }
    Component {
        id: notificationsComponent
        NotificationsView { anchors.fill: parent; session: harness.session }
    }
    Component {
        id: chipComponent
        InboxWorkspaceChip { session: harness.session; name: "Tiệm Bánh Lan" }
    }
    Component {
        id: feedComponent
        NotificationsView { anchors.fill: parent; session: harness.session; feed: harness.unreadFeed() }
    }

    TestCase {
        name: "Inbox"
        when: windowShown

        readonly property string now: new Date().toISOString()

        function conversation(id, fields) {
            const c = { id: id, status: "open", channel_type: "zalo", contact_name: "Khách " + id,
                        last_message: "Chào shop", last_message_type: "text", last_message_at: now }
            for (const key in fields)
                c[key] = fields[key]
            return c
        }
        function serve(list, total) {
            harness.serveConversations(JSON.stringify(list), total === undefined ? list.length : total)
        }

        function init() {
            root.width = 1000
            harness.make(true)
        }
        function screen() {
            verify(harness.signIn())
            const s = createTemporaryObject(inboxComponent, root)
            verify(s)
            return s
        }
        function listOf(s, count) {
            tryVerify(() => findChild(s, "conversationList") !== null)
            const l = findChild(s, "conversationList")
            tryCompare(l, "count", count)
            waitForItemPolished(l)
            return l
        }
        function rowAt(l, index) {
            l.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => l.itemAtIndex(index) !== null)
            return l.itemAtIndex(index)
        }

        function test_rowsDrawUnreadStatusPreviewAndBadge() {
            serve([conversation("c-1", { unread_count: 99, status: "pending" }),
                   conversation("c-2", { unread_count: 100, status: "resolved", last_message_type: "image",
                                         last_message: "x.jpg" }),
                   conversation("c-3", { unread_count: 0, contact_name: "", last_message_at: null })])
            const l = listOf(screen(), 3)
            const cases = [
                { name: "99 unread, pending", index: 0, bold: true, badge: "99", icon: "Đang chờ",
                  preview: "Chào shop", title: "Khách c-1" },
                { name: "100 unread, resolved, picture", index: 1, bold: true, badge: "99+", icon: "Đã giải quyết",
                  preview: "📷 Hình ảnh", title: "Khách c-2" },
                { name: "read, no name, no time", index: 2, bold: false, badge: "", icon: "",
                  preview: "Chào shop", title: "Khách hàng" },
            ]
            for (const c of cases) {
                // The line's drawing, as the row's content.
                const line = rowAt(l, c.index).contentItem
                compare(line.title, c.title, c.name)
                compare(line.emphasised, c.bold, c.name)
                compare(line.preview, c.preview, c.name)
                compare(line.marked ? line.markName : "", c.icon, c.name)
                compare(line.unread, c.badge !== "", c.name)
                if (c.badge !== "") {
                    compare(line.badgeText, c.badge, c.name)
                    verify(line.timeText !== "", c.name)
                } else {
                    compare(line.timeText, "", c.name)
                }
                compare(line.drawnTexts.indexOf(c.title) >= 0, true, c.name)
                // Without a count the line keeps its height.
                compare(line.height, rowAt(l, 0).contentItem.height, c.name)
            }
        }

        function test_overlays() {
            harness.serveConversations("[]", 0, 500, "Máy chủ lỗi")
            const s = screen()
            const error = findChild(s, "errorState")
            tryVerify(() => error.visible)
            const lists = harness.conversationLists()
            serve([])
            mouseClick(findChild(error, "retryButton"))
            tryVerify(() => harness.conversationLists() === lists + 1)
            tryVerify(() => !error.visible)
        }

        function test_emptyStatesAndSearch() {
            serve([])
            const s = screen()
            const empty = findChild(s, "emptyState")
            tryVerify(() => empty.visible)
            compare(empty.title, "Chưa có hội thoại")
            tryVerify(() => harness.conversationLists() >= 1)
            const before = harness.conversationLists()
            const field = findChild(s, "searchField")
            field.forceActiveFocus()
            keyClick("a")
            keyClick("b")
            compare(harness.conversationLists(), before) // typing sends nothing
            compare(empty.title, "Không tìm thấy")
            keyClick(Qt.Key_Return)
            tryVerify(() => harness.conversationLists() === before + 1)
            compare(harness.lastConversationQuery("search"), "ab")
            mouseClick(findChild(s, "clearButton"))
            tryVerify(() => harness.conversationLists() === before + 2)
            compare(harness.lastConversationQuery("search"), "")
        }

        function test_chipsInOrderAndTheSelectedOneReloads() {
            serve([conversation("c-1", {})])
            const s = screen()
            listOf(s, 1)
            const titles = ["chip-all", "chip-open", "chip-pending", "chip-resolved"].map(n => findChild(s, n).text)
            compare(titles, ["Tất cả", "Đang mở", "Đang chờ", "Đã giải quyết"])
            verify(findChild(s, "chip-all").selected)
            tryVerify(() => harness.conversationLists() >= 1)
            const before = harness.conversationLists()
            mouseClick(findChild(s, "chip-pending"))
            tryVerify(() => harness.conversationLists() === before + 1)
            compare(harness.lastConversationQuery("status"), "pending")
            verify(findChild(s, "chip-pending").selected)
            mouseClick(findChild(s, "chip-pending"))
            tryVerify(() => harness.conversationLists() === before + 2)
        }

        function test_theLastRowAsksForPageTwoOnce() {
            const page = []
            for (let i = 0; i < 20; ++i)
                page.push(conversation("c-" + i, {}))
            serve(page, 40)
            const l = listOf(screen(), 20)
            rowAt(l, 19)
            tryVerify(() => harness.lastConversationQuery("page") === "2")
            const after = harness.conversationLists()
            rowAt(l, 10)
            compare(harness.conversationLists(), after)
        }

        function test_wideShowsThePlaceholderAndHighlightsTheSelection() {
            serve([conversation("c-1", {}), conversation("c-2", {})])
            const s = screen()
            compare(findChild(s, "listPane").width, 360)
            verify(findChild(s, "titleRow") === null || !findChild(s, "titleRow").visible)
            const placeholder = findChild(s, "detailPlaceholder")
            compare(placeholder.title, "Chọn một hội thoại")
            const l = listOf(s, 2)
            mouseClick(rowAt(l, 1))
            compare(s.controller.selectedId, "c-2")
            compare(findChild(rowAt(l, 1), "rowBackground").color.a > 0, true)
            compare(findChild(rowAt(l, 0), "rowBackground").color.a, 0)
        }

        function test_compactShowsTheTitleRowWithTheChipOnlyForTwoWorkspaces() {
            root.width = 500
            serve([conversation("c-1", {})])
            const s = screen()
            listOf(s, 1)
            verify(findChild(s, "titleRow").visible)
            const chip = findChild(s, "inboxWorkspaceChip")
            verify(chip.visible)
            compare(chip.name, "Tiệm Bánh Lan")
            mouseClick(chip)
            const menu = chip.menu
            tryVerify(() => menu.opened)
            compare(menu.itemAt(0).symbol, "checkmark")
            compare(menu.itemAt(1).symbol, "")
            menu.close()
            mouseClick(rowAt(findChild(s, "conversationList"), 0))
            tryCompare(findChild(s, "inboxStack"), "depth", 2)
        }

        function save(item, name) {
            waitForRendering(item)
            let saved = false
            item.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath(name)) })
            tryVerify(() => saved, 5000, name)
        }

        function test_screenshots() {
            serve([conversation("c-1", { unread_count: 3, contact_name: "Trần Thị Hoa", last_message: "Bánh kem dâu còn không chị?" }),
                   conversation("c-2", { status: "pending", contact_name: "Lê Minh", channel_type: "facebook" }),
                   conversation("c-3", { status: "resolved", contact_name: "Phạm An", last_message_type: "image",
                                         unread_count: 120 })])
            const wide = screen()
            const l = listOf(wide, 3)
            mouseClick(rowAt(l, 0))
            save(wide, "inbox-wide-selected")
            wide.destroy()
            root.width = 420
            const compact = createTemporaryObject(inboxComponent, root)
            listOf(compact, 3)
            save(compact, "inbox-compact")
            compact.destroy()
            PushHarness.reset()
            PushHarness.setStatus(2)
            const n = notifications()
            tryCompare(findChild(n, "pushActionButton"), "text", "Gửi thông báo thử")
            save(n, "notifications")
        }

        function test_oneWorkspaceHidesTheHeaderChipAndDisablesAChip() {
            root.width = 500
            harness.setWorkspaces(["ws-own", "Tiệm Bánh Lan"])
            serve([conversation("c-1", {})])
            const s = screen()
            listOf(s, 1)
            verify(findChild(s, "titleRow").visible)
            verify(!findChild(s, "inboxWorkspaceChip").visible)
            const chip = createTemporaryObject(chipComponent, root)
            verify(!chip.enabled)
            verify(!findChild(chip, "chevron").visible)
        }

        function notifications() {
            verify(harness.signIn())
            const s = createTemporaryObject(notificationsComponent, root)
            verify(s)
            return s
        }

        function test_notificationsShowTheThreePushStates() {
            const cases = [
                { name: "not determined", status: 0, text: "Chưa bật thông báo", button: "Bật thông báo" },
                { name: "denied", status: 1, text: "Đang tắt trong Cài đặt hệ thống", button: "Mở Cài đặt để bật" },
                { name: "authorized", status: 2, text: "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới",
                  button: "Gửi thông báo thử" },
                { name: "provisional", status: 3, text: "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới",
                  button: "Gửi thông báo thử" },
                { name: "ephemeral", status: 4, text: "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới",
                  button: "Gửi thông báo thử" },
            ]
            for (const c of cases) {
                PushHarness.reset()
                PushHarness.setStatus(c.status)
                const s = notifications()
                tryCompare(findChild(s, "pushStatusText"), "text", c.text, 5000, c.name)
                compare(findChild(s, "pushActionButton").text, c.button, c.name)
                s.destroy()
            }
        }

        function test_enableAsksOnlyWhenNotDetermined() {
            const cases = [
                { name: "not determined, then allowed", status: 0, after: 2, asked: 1,
                  text: "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới" },
                { name: "changed outside to denied", status: 1, after: -1, asked: 0,
                  text: "Đang tắt trong Cài đặt hệ thống" },
            ]
            for (const c of cases) {
                PushHarness.reset()
                PushHarness.setStatus(0)
                const s = notifications()
                tryCompare(findChild(s, "pushActionButton"), "text", "Bật thông báo", 5000, c.name)
                PushHarness.setStatus(c.status, c.after)
                mouseClick(findChild(s, "pushActionButton"))
                tryCompare(findChild(s, "pushStatusText"), "text", c.text, 5000, c.name)
                compare(PushHarness.permissionRequests(), c.asked, c.name)
                s.destroy()
            }
        }

        function test_notificationsListTheFeedAndARowOpensChats() {
            PushHarness.reset()
            serve([conversation("c-1", { unread_count: 2 }), conversation("c-2", { unread_count: 5 }),
                   conversation("c-3", { unread_count: 1 }), conversation("c-4", { unread_count: 0 })])
            verify(harness.signIn())
            const s = createTemporaryObject(feedComponent, root)
            const l = findChild(s, "unreadList")
            tryCompare(l, "count", 3)
            // The list tells of its new count when it lays the rows out: the empty state follows then.
            waitForItemPolished(l)
            compare(findChild(s, "unreadTotal").text, "(8)")
            verify(findChild(s, "unreadTotal").visible)
            tryVerify(() => !findChild(s, "feedSpinner").visible)
            verify(!findChild(s, "unreadEmpty").visible)
            harness.session.pushRouter.pendingConversationId = ""
            mouseClick(rowAt(l, 1))
            compare(harness.session.pushRouter.pendingConversationId, "c-2")
        }

        function test_notificationsWithAnEmptyFeedShowTheEmptyState() {
            PushHarness.reset()
            serve([conversation("c-1", { unread_count: 0 })])
            verify(harness.signIn())
            const s = createTemporaryObject(feedComponent, root)
            tryVerify(() => harness.conversationLists() >= 1)
            const empty = findChild(s, "unreadEmpty")
            tryVerify(() => empty.visible)
            compare(empty.title, "Không có tin chưa đọc")
            compare(empty.message, "Tin mới của khách sẽ hiện ở đây.")
            verify(!findChild(s, "unreadTotal").visible)
        }

        function test_notificationsWithoutAFeedShowASpinner() {
            PushHarness.reset()
            const s = notifications()
            verify(findChild(s, "feedSpinner").visible)
            verify(!findChild(s, "unreadTotal").visible)
            verify(!findChild(s, "unreadEmpty").visible)
        }
    }
}
