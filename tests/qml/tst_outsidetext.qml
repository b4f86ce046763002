import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The screens over the hostile data set: every text from outside (the service's, customers', colleagues')
// carries a remote picture on a listener of the harness and bold markup. Each screen opens with its menus
// and sheets without a crash, draws those texts literally as plain text (placeholders included), and asks for
// none of the pictures. The engine is the app's, whose network refuses every request: what QML asks for is
// seen there, and nothing reaches the listener.
Item {
    id: root
    width: 1100
    height: 800

    property QtObject internalList: null

    Component {
        id: inboxComponent
        InboxView { anchors.fill: parent; session: Session; workspaceId: "ws-own"; regular: true }
    }
    Component {
        id: ordersComponent
        OrdersScreen { anchors.fill: parent; session: Session; regular: true }
    }
    Component {
        id: detailComponent
        OrderDetailView { anchors.fill: parent }
    }
    Component {
        id: orderSheetComponent
        NewOrderSheet {}
    }
    Component {
        id: customersComponent
        CustomersScreen { anchors.fill: parent; session: Session; regular: true }
    }
    Component {
        id: internalComponent
        InternalChatsView { anchors.fill: parent; session: Session; list: root.internalList; regular: true }
    }
    Component {
        id: membersComponent
        MembersView { anchors.fill: parent }
    }
    Component {
        id: groupsComponent
        GroupsView { anchors.fill: parent }
    }
    Component {
        id: printersComponent
        PrintersView { anchors.fill: parent }
    }
    Component {
        id: paymentComponent
        PaymentQRSheet { conversationId: "c-hoa"; customerId: "cus-040" }
    }
    Component {
        id: invoiceComponent
        InvoiceSheet { conversationId: "c-hoa"; contactName: SessionHarness.hostile("Trần Thị Hoa"); contactPhone: "0912345678" }
    }
    // A picture asked for by rich text, as the last request of a test.
    Component {
        id: richComponent
        Text { textFormat: Text.RichText }
    }
    // The shared fields that take a placeholder from their owner.
    Component {
        id: plainFieldComponent
        PlainTextField {}
    }
    Component {
        id: plainAreaComponent
        PlainTextArea { width: 300 }
    }
    Component {
        id: searchComponent
        SearchCapsule { width: 400 }
    }
    Component {
        id: alertComponent
        TextFieldAlert { heading: "Đổi tên" }
    }
    // Everything in QML that can name a remote address, each with its end state.
    Component {
        id: imageComponent
        Image {}
    }
    Component {
        id: loaderComponent
        Loader {}
    }

    TestCase {
        name: "OutsideText"
        when: windowShown

        readonly property int replyTimeout: 30000
        property var sheets: []

        function init() {
            verify(SessionHarness.signInHostile())
        }
        function cleanup() {
            for (const s of sheets) {
                if (s && s.opened)
                    s.close()
            }
            tryVerify(() => sheets.every(s => !s || !s.visible))
            sheets = []
            root.internalList = null
        }

        // Every drawn item of the window (or under `from`) that shows text, popups included.
        function drawnTexts(from) {
            const out = []
            const walk = item => {
                if (!item || !item.visible)
                    return
                if (typeof item.text === "string" && (item.textFormat !== undefined || item.echoMode !== undefined))
                    out.push(item)
                // A row drawn by one item paints its texts itself, and a painter has no markup.
                const painted = item.drawnTexts
                for (let i = 0; painted !== undefined && i < painted.length; ++i)
                    out.push({ text: painted[i], textFormat: Text.PlainText, item: item })
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(from ?? root.Window.contentItem)
            return out
        }
        function isPlain(item) {
            return item.textFormat === undefined || item.textFormat === Text.PlainText
        }
        // A drawn item shows `text` exactly, as plain text.
        function expectDrawn(text) {
            let found = null
            tryVerify(() => (found = drawnTexts().find(item => item.text === text) ?? null) !== null,
                      replyTimeout, "drawn: " + text)
            verify(isPlain(found), "plain: " + text)
        }
        // The hostile form of a text of the data set, drawn as it came.
        function expectShown(plain) { expectDrawn(SessionHarness.hostile(plain)) }
        // Some text of the data set is drawn, and all of it as plain text.
        function expectSomeShown() {
            const marker = SessionHarness.hostile("")
            const opening = marker.substring(0, marker.length - "</b>".length)
            tryVerify(() => drawnTexts().some(item => item.text.indexOf(opening) >= 0), replyTimeout, "some outside text")
            expectAllPlain()
        }
        // No drawn item reads markup from outside as markup.
        function expectAllPlain() {
            const rich = drawnTexts().filter(item => item.text.indexOf("<img") >= 0 && !isPlain(item))
            compare(rich.map(item => item.text), [])
        }
        // The placeholder drawn in an empty `field` reads `text` literally, as plain text.
        function expectPlaceholder(field, text) {
            verify(field)
            compare(field.text, "")
            let shown = []
            tryVerify(() => (shown = drawnTexts(field).filter(item => item.text === text)).length > 0,
                      replyTimeout, "placeholder: " + text)
            compare(shown.filter(item => !isPlain(item)).length, 0, "plain: " + text)
        }
        // Nothing asked for the pictures: once the engine's network has refused a picture of this test's own
        // rich text, it is the only address QML asked for, and the listener saw nothing.
        function expectNoFetch() {
            expectAllPlain()
            const control = SessionHarness.listenerUrl("/control-" + Date.now())
            const rich = createTemporaryObject(richComponent, root, { text: '<img src="' + control + '">' })
            verify(rich)
            tryVerify(() => SessionHarness.refusedAddresses().indexOf(control) >= 0, replyTimeout)
            compare(SessionHarness.refusedAddresses(), [control])
            compare(SessionHarness.listenerPaths(), [])
        }

        function present(component, properties) {
            const s = createTemporaryObject(component, root, properties || {})
            verify(s)
            sheets.push(s)
            s.open()
            tryCompare(s, "opened", true)
            return s
        }
        function openMenu(menu) {
            verify(menu)
            menu.popup()
            tryCompare(menu, "opened", true)
            waitForItemPolished(menu.contentItem)
            return menu
        }
        function closeMenu(menu) {
            menu.close()
            tryCompare(menu, "visible", false)
        }
        // The drawn item that shows `text` (a tap on it reaches the row beneath).
        function drawnItem(text) {
            let found = null
            tryVerify(() => (found = drawnTexts().find(item => item.text === text) ?? null) !== null, replyTimeout, text)
            return found.item ?? found
        }
        function itemOf(parentItem, name) {
            let found = null
            tryVerify(() => (found = findChild(parentItem.contentItem ?? parentItem, name)) !== null, replyTimeout, name)
            return found
        }

        function test_inboxAndChat() {
            const inbox = createTemporaryObject(inboxComponent, root)
            verify(inbox)
            expectShown("Trần Thị Hoa")
            expectShown("Nhóm khách sỉ Hà Nội")
            inbox.controller.open("c-hoa")
            tryVerify(() => findChild(inbox, "chatView") !== null)
            const chat = findChild(inbox, "chatView")
            tryVerify(() => chat.list.count > 0, replyTimeout)
            chat.list.positionViewAtEnd()
            expectShown("Bánh kem dâu còn không em?")
            expectShown("Dạ mẫu này shop làm được ạ, size 20cm giá 350.000đ")
            expectShown("Trần Thị Hoa")
            expectDrawn("Chỉnh sửa đơn " + SessionHarness.hostile("DH1024"))

            const tools = findChild(chat, "toolsButton")
            tryVerify(() => tools.enabled, replyTimeout)
            mouseClick(tools)
            tryCompare(tools.menu, "opened", true)
            closeMenu(tools.menu)
            expectNoFetch()
        }

        function test_ordersWithTheirSortAndFilterMenus() {
            const s = createTemporaryObject(ordersComponent, root)
            verify(s)
            tryVerify(() => findChild(s, "orderList") !== null && findChild(s, "orderList").count > 0, replyTimeout)
            tryCompare(s.controller, "workspaceLoaded", true, replyTimeout)
            expectShown("DH01060")
            const range = openMenu(findChild(s, "rangeMenu"))
            closeMenu(range)
            const sort = openMenu(findChild(s, "sortMenu"))
            expectShown("Số bàn")
            let entry = null
            for (let i = 0; i < sort.count; ++i) {
                if (sort.itemAt(i).text === SessionHarness.hostile("Số bàn"))
                    entry = sort.itemAt(i)
            }
            verify(entry)
            entry.triggered()
            closeMenu(sort)
            // The sort button names the field it sorts by, with the direction after it.
            const button = findChild(s, "sortButton")
            tryVerify(() => button.text.startsWith(SessionHarness.hostile("Số bàn")))
            expectDrawn(button.text)
            expectNoFetch()
        }

        function test_orderDetailWithItsStatusMenuAndTheShipSheet() {
            const view = createTemporaryObject(detailComponent, root, { orderId: "ord-2" })
            verify(view)
            tryVerify(() => findChild(view, "orderNumber").text !== "", replyTimeout)
            expectAllPlain()
            expectShown("DH01059")
            const menu = openMenu(findChild(view, "statusMenu"))
            expectAllPlain()
            closeMenu(menu)
            tryCompare(findChild(view, "shipButton"), "visible", true, replyTimeout)
            findChild(view, "shipButton").clicked()
            tryVerify(() => view.shipModel !== null)
            expectShown("Ahamove")
            expectShown("AllinGo")
            expectNoFetch()
        }

        function test_orderFormWithItsPickers() {
            // A free-text field of the workspace's orders: its name is also its editor's placeholder.
            SessionHarness.serve("GET", "/api/order-options", 200, JSON.stringify([
                { id: "opt-9", key: "ghi_chu_bep", name: "Ghi chú cho bếp", type: "text", required: false,
                  applies_to: [], active: true }]))
            const s = present(orderSheetComponent)
            tryVerify(() => s.host.model !== null)
            const form = itemOf(s, "orderForm")
            const option = itemOf(form, "option_ghi_chu_bep")
            tryVerify(() => option.item !== null)
            expectPlaceholder(findChild(option.item, "editor"), SessionHarness.hostile("Ghi chú cho bếp"))
            mouseClick(itemOf(form, "addProductButton"))
            const picker = findChild(form, "productPicker")
            tryCompare(picker, "opened", true)
            expectShown("Trà sữa trân châu")
            mouseClick(drawnItem(SessionHarness.hostile("Trà sữa trân châu")))
            tryVerify(() => itemOf(picker, "toppingLoader").item !== null)
            const toppings = itemOf(picker, "toppingLoader").item
            tryCompare(toppings, "opened", true)
            expectShown("Trân châu đen")
            mouseClick(itemOf(toppings, "cancelButton"))
            picker.close()
            tryCompare(picker, "visible", false)
            mouseClick(itemOf(form, "pickButton"))
            const customers = findChild(form, "customerPicker")
            tryCompare(customers, "opened", true)
            expectSomeShown()
            customers.close()
            tryCompare(customers, "visible", false)
            expectNoFetch()
        }

        function test_customersAndADetail() {
            const s = createTemporaryObject(customersComponent, root)
            verify(s)
            tryVerify(() => findChild(s, "customerList") !== null && findChild(s, "customerList").count > 0, replyTimeout)
            expectShown("Trần Thị Hoa")
            expectShown("VIP")
            s.screenState.select("cus-040")
            tryVerify(() => findChild(s, "customerDetailView") !== null)
            const detail = findChild(s, "customerDetailView")
            tryCompare(findChild(detail, "shownName"), "text", SessionHarness.hostile("Trần Thị Hoa"), replyTimeout)
            expectShown("Zalo OA Tiệm Bánh Lan")
            expectNoFetch()
        }

        function test_internalChatWithItsMenusRemindersAndMembers() {
            root.internalList = SessionHarness.internalChatList()
            const view = createTemporaryObject(internalComponent, root)
            verify(view)
            expectShown("Cả tiệm")
            expectShown("Trần Văn Minh")
            mouseClick(drawnItem(SessionHarness.hostile("Cả tiệm")))
            tryVerify(() => findChild(view, "internalChatView") !== null)
            const chat = findChild(view, "internalChatView")
            tryVerify(() => chat.model !== null)
            expectShown("Kho còn 12 hộp dâu tây, đủ cho hai ngày")
            expectShown("Đặng Dũng")

            mouseClick(findChild(chat, "remindersButton"))
            tryVerify(() => findChild(chat, "remindersHost").item !== null && findChild(chat, "remindersHost").item.opened)
            expectDrawn("⏰ " + SessionHarness.hostile("Kiểm kho cuối tuần"))
            findChild(chat, "remindersHost").item.close()
            tryVerify(() => findChild(chat, "remindersHost").item === null)

            mouseClick(findChild(chat, "membersButton"))
            tryVerify(() => findChild(chat, "membersHost").item !== null && findChild(chat, "membersHost").item.opened)
            expectShown("Lê Thu")
            findChild(chat, "membersHost").item.close()
            tryVerify(() => findChild(chat, "membersHost").item === null)
            expectNoFetch()
        }

        function test_membersAndGroups() {
            const members = createTemporaryObject(membersComponent, root)
            verify(members)
            expectShown("Trần Văn Minh")
            expectShown("Bán hàng")
            members.destroy()
            const groups = createTemporaryObject(groupsComponent, root)
            verify(groups)
            expectShown("CSKH")
            expectNoFetch()
        }

        function test_printers() {
            const v = createTemporaryObject(printersComponent, root)
            verify(v)
            const p = v.settings.newPrinter()
            p.name = SessionHarness.hostile("Máy in quầy")
            p.host = "127.0.0.1"
            v.settings.save(p, "9100")
            expectDrawn(SessionHarness.hostile("Máy in quầy"))
            v.settings.removeById(p.id)
            expectNoFetch()
        }

        function test_paymentQRAndInvoiceSheets() {
            const qr = present(paymentComponent)
            tryVerify(() => qr.host.model !== null && qr.host.model.isBooting === false, replyTimeout)
            expectSomeShown()
            // With an order ticked the content's placeholder previews its payment code.
            tryVerify(() => qr.host.model.orderPick.orders.length > 0, replyTimeout)
            qr.host.model.toggle(qr.host.model.orderPick.orders[0].id)
            const content = qr.host.model.orderPick.autoContent
            verify(content.indexOf("<img src=") >= 0, content)
            expectPlaceholder(itemOf(qr, "contentField"), content)
            qr.close()
            tryCompare(qr, "visible", false)
            const invoice = present(invoiceComponent)
            tryVerify(() => invoice.host.model !== null)
            tryCompare(invoice.host.model, "isLoading", false, replyTimeout)
            expectSomeShown()
            expectNoFetch()
        }

        // The shared fields that show what their owner passes as placeholder draw it as plain text.
        function test_sharedFieldsDrawTheirPlaceholderAsPlainText_data() {
            return [
                { tag: "PlainTextField", component: plainFieldComponent },
                { tag: "PlainTextArea", component: plainAreaComponent },
                { tag: "SearchCapsule", component: searchComponent, field: "field" },
                { tag: "TextFieldAlert", component: alertComponent, field: "field", opens: true },
            ]
        }
        function test_sharedFieldsDrawTheirPlaceholderAsPlainText(data) {
            const text = SessionHarness.hostile("Tên món")
            const made = createTemporaryObject(data.component, root, { placeholder: text })
            verify(made)
            if (data.opens) {
                sheets.push(made)
                made.openWith("")
                tryCompare(made, "opened", true)
            }
            expectPlaceholder(data.field ? made[data.field] : made, text)
            expectNoFetch()
        }

        // The app's engine reaches no network, whatever QML names: each of these ends as it does when the
        // address cannot be had, its request refused by the engine's network, and nothing reaches the listener.
        function test_theEngineReachesNoNetwork_data() {
            return [
                { tag: "rich text", component: richComponent, property: "text", markup: true,
                  ended: () => true }, // nothing to see on the text but the refusal
                { tag: "Image", component: imageComponent, property: "source",
                  ended: item => item.status === Image.Error },
                { tag: "Loader", component: loaderComponent, property: "source",
                  ended: item => item.status === Loader.Error },
                { tag: "XMLHttpRequest" },
            ]
        }
        function test_theEngineReachesNoNetwork(data) {
            const address = SessionHarness.listenerUrl("/remote-" + data.tag.replace(" ", "-"))
            if (data.component) {
                const properties = {}
                properties[data.property] = data.markup ? '<img src="' + address + '">' : address
                const item = createTemporaryObject(data.component, root, properties)
                verify(item)
                tryVerify(() => SessionHarness.refusedAddresses().indexOf(address) >= 0, replyTimeout)
                tryVerify(() => data.ended(item), replyTimeout)
            } else {
                const request = new XMLHttpRequest()
                request.open("GET", address)
                request.send()
                tryVerify(() => request.readyState === XMLHttpRequest.DONE, replyTimeout)
                compare(request.status, 0)
            }
            compare(SessionHarness.refusedAddresses(), [address])
            compare(SessionHarness.listenerPaths(), [])
        }
    }
}
