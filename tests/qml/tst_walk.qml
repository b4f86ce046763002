import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// A member's walk through the whole main window over the try-out's data, as a shop's first hour goes: every
// tab, every conversation of the inbox (its photo among them) scrolled through, each tool sheet of a chat and
// a payment QR sent into it (its picture then in the chat), the picture viewer, the status menu and the
// rename dialog; the internal chat's reminders, members, new-chat menu and people picker; the customers'
// sheets, a customer's detail and the hotline with a recording played; the orders' sheets, menus, a new order
// with its pickers and an order's shipping; the profile's settings and their sheets; then the workspace switch
// to the other shop and back, each tab again. Nothing of it makes the QML engine warn: after each part the
// engine's warnings (QQmlEngine::warnings) are empty.
Rectangle {
    id: root
    width: 1440
    height: 900
    color: Theme.barBackground

    ShellHarness { id: harness }
    WarningLog { id: log }

    Component {
        id: rootComponent
        RootView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        id: test
        name: "Walk"
        when: windowShown

        readonly property int timeout: 15000
        property var view: null
        property var main: null

        // --- Steps ----------------------------------------------------------------------------------------

        function noWarnings(part) {
            verify(TestSupport.nextFrame(root))
            compare(log.warnings, [], part)
        }

        function show(tag, screenName) {
            main.controller.tab = tag
            let screen = null
            tryVerify(() => (screen = findChild(main, screenName)) !== null && screen.visible, timeout, screenName)
            return screen
        }

        function loaded(loader) {
            verify(loader, "a loader")
            tryVerify(() => loader.item !== null, timeout, loader.objectName)
            return loader.item
        }

        // Scrolls the nearest Flickable around the item so that it shows; true when it already showed.
        function scrollTo(item) {
            for (let flick = item.parent; flick; flick = flick.parent) {
                if (flick instanceof Flickable) {
                    const at = item.mapToItem(flick.contentItem, 0, 0)
                    if (at.y >= flick.contentY && at.y + item.height <= flick.contentY + flick.height)
                        return true
                    flick.contentY = Math.max(0, Math.min(at.y - 16, flick.contentHeight - flick.height))
                    return false
                }
            }
            return true
        }

        // A click on the item once it is in view and its page has slid in.
        function press(item) {
            verify(item, "nothing to press: " + new Error().stack)
            tryVerify(() => item.visible && item.enabled, timeout, item.objectName)
            for (let stack = item.parent; stack; stack = stack.parent) {
                if (stack instanceof StackView)
                    tryVerify(() => !stack.busy, timeout, item.objectName + ": its page in place")
            }
            let shown = false
            for (let frames = 0; !shown; ++frames) {
                verify(frames < 100, item.objectName + " stays in view")
                scrollTo(item)
                waitForItemPolished(item)
                verify(TestSupport.nextFrame(root))
                shown = scrollTo(item)
            }
            mouseClick(item)
        }

        function opened(popup, name) {
            verify(popup, name)
            tryCompare(popup, "opened", true, timeout, name)
            waitForItemPolished(popup.contentItem)
            verify(TestSupport.nextFrame(root))
            return popup
        }

        // Closed before its opener lets it go: a popup destroyed while open leaves its drawing behind in Qt 6.4.
        function dismiss(popup) {
            popup.close()
            tryCompare(popup, "visible", false, timeout)
        }

        function child(parentItem, name) {
            let found = null
            tryVerify(() => (found = findChild(parentItem, name)) !== null, timeout, name)
            return found
        }

        // The drawn item of that name inside the given one (a sheet's own, not one of the sheets over it).
        function drawnChild(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (!c.visible)
                    continue
                if (c.objectName === name)
                    return c
                const found = drawnChild(c, name)
                if (found)
                    return found
            }
            return null
        }

        // Every drawn picture bubble of a chat, once each has its picture.
        function pictureBubbles(chat) {
            const found = []
            const walk = item => {
                if (!item || !item.visible)
                    return
                if (item.objectName === "picture" && item.bubble !== undefined)
                    found.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(chat.list.contentItem)
            return found
        }

        // The chat's rows from the oldest to the newest and back, a screen at a time: the list hands the rows
        // scrolled away to the rows scrolled in, whatever their kind.
        function scrollThrough(chat) {
            const list = chat.list
            chat.followsEnd = false
            list.positionViewAtBeginning()
            verify(TestSupport.nextFrame(list))
            for (let y = list.originY; y < list.originY + list.contentHeight - list.height; y += list.height / 2) {
                list.contentY = y
                verify(TestSupport.nextFrame(list))
            }
            list.positionViewAtEnd()
            verify(TestSupport.nextFrame(list))
            chat.followsEnd = true
        }

        // The first row of a list, tapped: beside the list in a wide window, pushed over it in a narrow one.
        function openFirst(screen, listName) {
            let list = null
            tryVerify(() => (list = findChild(screen, listName)) !== null && list.count > 0, timeout, listName)
            list.positionViewAtBeginning()
            let row = null
            tryVerify(() => (row = list.itemAtIndex(0)) !== null)
            verify(TestSupport.nextFrame(list))
            mouseClick(row)
        }
        // Back from a pushed page (a narrow window's); nothing in a wide one.
        function back(screen) {
            const button = drawnChild(screen, "backButton")
            if (button)
                press(button)
        }
        // The chat list's pushed chats gone (a narrow window's).
        function backToList(controller) {
            if (controller.path.length > 0)
                controller.popTo(0)
            tryCompare(controller.path, "length", 0, timeout)
        }

        function openConversation(inbox, id) {
            backToList(inbox.controller)
            inbox.controller.open(id)
            let chat = null
            tryVerify(() => (chat = findChild(inbox, "chatView")) !== null && chat.conversationId === id
                      && chat.list.count > 0, timeout, id)
            return chat
        }

        // --- The walk -------------------------------------------------------------------------------------

        function start() {
            harness.makeDemo()
            view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => findChild(view, "mainView") !== null)
            main = findChild(view, "mainView")
            tryCompare(main.controller, "state", MainViewController.Shell)
            log.clear()
        }

        function everyConversation() {
            const inbox = show(MainViewController.Chats, "inboxScreen")
            const conversations = inbox.controller.model.conversations
            tryVerify(() => conversations.rowCount() > 0, timeout)
            const ids = []
            for (let i = 0; i < conversations.rowCount(); ++i)
                ids.push(conversations.data(conversations.index(i, 0), 257)) // the id role
            for (const id of ids) {
                const chat = openConversation(inbox, id)
                tryCompare(chat.model, "isLoading", false, timeout)
                if (chat.model.hasOlder) {
                    chat.model.startLoadOlder()
                    tryCompare(chat.model, "isLoadingOlder", false, timeout)
                }
                scrollThrough(chat)
                noWarnings("the conversation " + id)
            }
            backToList(inbox.controller)
        }

        // The first conversation (Trần Thị Hoa's, with a photo): the chat's tools, a payment QR sent, the
        // pictures in the viewer, the status menu and the rename dialog.
        function oneChatAndItsSheets() {
            const inbox = show(MainViewController.Chats, "inboxScreen")
            const conversations = inbox.controller.model.conversations
            const chat = openConversation(inbox, conversations.data(conversations.index(0, 0), 257))
            let tools = null
            tryVerify(() => (tools = findChild(chat, "toolsButton")) !== null && tools.usable, timeout, "toolsButton")
            tryVerify(() => tools.offersInvoice, timeout, "the shop's MISA channel")
            for (const tool of ["assistant", "order", "invoice", "paymentQR"]) {
                press(tools)
                opened(tools.menu, "tools menu")
                mouseClick(findChild(tools.menu.contentItem, "tool_" + tool))
                const sheet = loaded(findChild(inbox, "toolLoader"))
                tryCompare(sheet, "opened", true, timeout, tool)
                if (tool !== "assistant")
                    tryCompare(sheet, "ready", true, timeout)
                if (tool === "paymentQR") {
                    // A QR of the customer's first payable order, sent into the chat.
                    tryVerify(() => !findChild(sheet, "bootCover").visible, timeout, "payment QR booted")
                    const pick = sheet.host.model.orderPick
                    tryVerify(() => !pick.isLoadingOrders && pick.orders.length > 0, timeout, "payable orders")
                    press(drawnChild(sheet.contentItem, "order_" + pick.orders[0].id))
                    press(drawnChild(sheet.contentItem, "generateButton"))
                    tryVerify(() => sheet.host.model.hasResult, timeout, "a QR")
                    let send = null
                    tryVerify(() => (send = drawnChild(sheet.contentItem, "sendButton")) !== null, timeout,
                              "sendButton")
                    press(send)
                } else {
                    noWarnings("the tool sheet " + tool)
                    dismiss(sheet)
                }
                tryVerify(() => findChild(inbox, "toolLoader").item === null, timeout)
            }
            noWarnings("the payment QR sent")

            // The photo and the QR as their bubbles draw them, each then in the viewer.
            chat.list.positionViewAtEnd()
            tryVerify(() => pictureBubbles(chat).some(p => p.bubble.message.mine && !p.bubble.message.isPending),
                      timeout, "the QR's bubble")
            scrollThrough(chat)
            const viewer = findChild(chat, "viewedImage")
            for (let i = 0; i < 2; ++i) {
                chat.list.positionViewAtIndex(i === 0 ? 0 : chat.list.count - 1, ListView.Center)
                let bubble = null
                tryVerify(() => {
                    const all = pictureBubbles(chat)
                    bubble = all[i === 0 ? 0 : all.length - 1]
                    return !!bubble
                }, timeout, "a picture bubble")
                chat.viewing = bubble.bubble.message.mediaUrl
                opened(viewer, "the picture viewer")
                dismiss(viewer)
            }
            noWarnings("the pictures and the viewer")

            const status = child(chat, "statusMenuButton")
            press(status)
            const menu = opened(findChild(status, "statusMenu"), "status menu")
            mouseClick(findChild(menu.contentItem, "renameItem"))
            tryVerify(() => findChild(chat, "renameContactDialog") !== null, timeout)
            const rename = opened(findChild(chat, "renameContactDialog"), "rename dialog")
            dismiss(rename)
            noWarnings("the status menu and the rename dialog")
            backToList(inbox.controller)
        }

        function internalChat() {
            const screen = show(MainViewController.InternalChat, "internalChatScreen")
            const chats = child(screen, "internalChatsView")
            tryVerify(() => chats.controller.chats.rowCount() > 0, timeout)
            chats.controller.tap(chats.controller.chats.data(chats.controller.chats.index(0, 0), 257))
            const chat = child(screen, "internalChatView")
            tryVerify(() => chat.model !== null, timeout)
            press(child(chat, "remindersButton"))
            const reminders = opened(loaded(findChild(chat, "remindersHost")), "reminders")
            tryVerify(() => reminders.model !== null && !reminders.model.isLoading, timeout)
            press(findChild(reminders, "addButton"))
            dismiss(opened(findChild(reminders, "reminderEditor"), "reminder editor"))
            dismiss(reminders)
            tryVerify(() => findChild(chat, "remindersHost").item === null, timeout)
            press(child(chat, "membersButton"))
            dismiss(opened(loaded(findChild(chat, "membersHost")), "members"))
            tryVerify(() => findChild(chat, "membersHost").item === null, timeout)
            backToList(chats.controller)
            press(child(chats, "newChatButton"))
            dismiss(opened(findChild(chats, "newChatMenu"), "new chat menu"))
            chats.controller.picker = "direct"
            dismiss(opened(loaded(findChild(chats, "pickerHost")), "people picker"))
            tryVerify(() => findChild(chats, "pickerHost").item === null, timeout)
            noWarnings("the internal chat")
        }

        function customers() {
            const screen = show(MainViewController.Customers, "customersScreen")
            const list = child(screen, "customerList")
            tryVerify(() => list.count > 0, timeout)
            press(findChild(screen, "addCustomerButton"))
            dismiss(opened(findChild(screen, "newCustomerSheet"), "new customer"))
            const customerRows = screen.screenState.model.customers
            const customerId = customerRows.data(customerRows.index(0, 0), 257) // the id role
            screen.screenState.startTagging(customerId)
            dismiss(opened(findChild(screen, "labelPicker"), "label picker"))
            openFirst(screen, "customerList")
            const addField = child(screen, "addFieldButton")
            tryVerify(() => addField.visible, timeout)
            press(addField)
            let detail = addField.parent
            while (detail && detail.addFieldSheet === undefined)
                detail = detail.parent
            dismiss(opened(detail.addFieldSheet, "new field"))
            back(screen)
            noWarnings("the customers")

            // The hotline beside the customers, and a call's recording played.
            press(findChild(screen, "callsButton"))
            const calls = child(screen, "callsView")
            let recording = null
            tryVerify(() => (recording = drawnChild(calls, "recordingButton")) !== null, timeout,
                      "a call with a recording")
            press(recording)
            let player = null
            tryVerify(() => (player = findChild(calls, "recordingPlayer")) !== null && player.opened, timeout, "player")
            player.close()
            tryVerify(() => findChild(calls, "recordingPlayer") === null, timeout)
            screen.screenState.closeCalls()
            noWarnings("the hotline")
        }

        function orders() {
            const screen = show(MainViewController.Orders, "ordersScreen")
            tryVerify(() => { const l = findChild(screen, "orderList"); return l !== null && l.count > 0 }, timeout)
            press(findChild(screen, "fieldsButton"))
            dismiss(opened(findChild(screen, "fieldsSheet"), "fields"))
            for (const name of ["rangeMenu", "sortMenu"]) {
                const menu = findChild(screen, name)
                menu.open()
                dismiss(opened(menu, name))
            }
            press(findChild(screen, "createButton"))
            const newOrder = opened(loaded(findChild(screen, "newOrderLoader")), "new order")
            tryCompare(newOrder, "ready", true, timeout)
            press(child(newOrder, "addProductButton"))
            const products = findChild(newOrder, "productPicker")
            tryVerify(() => products.opened && findChild(products, "productList").count > 0, timeout)
            const results = products.model.products.results
            let withToppings = 0
            while (withToppings < results.length && !results[withToppings].hasToppings)
                ++withToppings
            verify(withToppings < results.length, "a product with toppings")
            press(drawnChild(products.contentItem, "product_" + withToppings))
            const toppings = opened(loaded(findChild(products, "toppingLoader")), "toppings")
            press(drawnChild(toppings.contentItem, "topping_0"))
            press(findChild(toppings, "confirmButton"))
            tryVerify(() => !products.visible && !findChild(newOrder, "emptyCart").visible, timeout, "in the cart")
            dismiss(newOrder)
            tryVerify(() => findChild(screen, "newOrderLoader").item === null, timeout)
            noWarnings("a new order")

            openFirst(screen, "orderList")
            const status = child(screen, "statusMenuButton")
            press(status)
            dismiss(opened(findChild(status, "statusMenu"), "order status menu"))
            let ship = null
            tryVerify(() => (ship = findChild(screen, "shipButton")) !== null && ship.visible, timeout, "shipButton")
            press(ship)
            const shipSheet = opened(loaded(findChild(screen, "shipSheetLoader")), "ship sheet")
            dismiss(shipSheet)
            back(screen)
            noWarnings("an order")
        }

        function profile() {
            const profile = show(MainViewController.Profile, "profileList")
            const stack = findChild(main, "profileStack")
            function pushed(rowName, viewName) {
                press(findChild(profile, rowName))
                tryVerify(() => stack.currentItem && stack.currentItem.objectName === viewName && !stack.busy,
                          timeout, viewName)
                return stack.currentItem
            }
            const printers = pushed("printersRow", "printersView")
            press(findChild(printers, "addPrinterButton"))
            dismiss(opened(findChild(printers, "printerEditSheet"), "printer"))
            stack.pop(null, StackView.Immediate)
            pushed("notificationsRow", "notificationsView")
            stack.pop(null, StackView.Immediate)
            const members = pushed("membersRow", "membersView")
            const memberList = child(members, "memberList")
            tryVerify(() => memberList.count > 0, timeout)
            press(findChild(members, "inviteButton"))
            dismiss(opened(findChild(members, "inviteSheet"), "invitation"))
            let member = null
            for (let i = 0; i < memberList.count && !member; ++i) {
                memberList.positionViewAtIndex(i, ListView.Contain)
                const row = memberList.itemAtIndex(i)
                if (row && !row.isOwner && !row.isInvited)
                    member = row
            }
            verify(member, "a member other than the owner")
            press(member)
            dismiss(opened(findChild(members, "memberEditor"), "member editor"))
            stack.pop(null, StackView.Immediate)
            const groups = pushed("groupsRow", "groupsView")
            press(findChild(groups, "createButton"))
            dismiss(opened(findChild(groups, "groupEditor"), "group editor"))
            stack.pop(null, StackView.Immediate)
            const deleteRow = findChild(profile, "deleteAccountRow")
            let profileView = deleteRow.parent
            while (profileView && profileView.deleteSheet === undefined)
                profileView = profileView.parent
            press(deleteRow)
            tryVerify(() => profileView.deleteSheet !== null, timeout, "account deletion")
            const deletion = opened(profileView.deleteSheet, "account deletion")
            deletion.close()
            tryVerify(() => profileView.deleteSheet === null, timeout)
            noWarnings("the profile")
        }

        // The switch to the other shop (the sidebar's workspace menu; in a narrow window what its entries do,
        // as the profile's rows there reach the application's first session only): every tab it offers
        // there, then back.
        function workspaceSwitch() {
            for (const id of ["ws-team", "ws-own"]) {
                const chip = drawnChild(main, "workspaceChip")
                if (chip) {
                    press(chip)
                    opened(chip.menu, "workspace menu")
                    let entry = null
                    for (let i = 0; i < chip.menu.count; ++i) {
                        if (chip.menu.itemAt(i).objectName === "workspace-" + id)
                            entry = chip.menu.itemAt(i)
                    }
                    verify(entry, id)
                    mouseClick(entry)
                } else {
                    harness.session.selectWorkspace(id)
                }
                tryVerify(() => harness.session.workspaceId === id, timeout, id)
                tryCompare(main.controller, "state", MainViewController.Shell, timeout)
                for (const tag of main.controller.items.tags()) {
                    main.controller.tab = tag
                    verify(TestSupport.nextFrame(root))
                }
                noWarnings("the workspace " + id)
            }
        }

        // A large desktop window, half a screen, a narrow window (one pane at a time, the tab bar).
        function test_aWholeWalk_data() {
            return [
                { tag: "1440x900", width: 1440, height: 900 },
                { tag: "700x800", width: 700, height: 800 },
                { tag: "560x800", width: 560, height: 800 },
            ]
        }
        function test_aWholeWalk(data) {
            root.width = data.width
            root.height = data.height
            start()
            noWarnings("signed in")
            everyConversation()
            oneChatAndItsSheets()
            internalChat()
            customers()
            orders()
            profile()
            workspaceSwitch()
            // The customers and their hotline once more, in the shop switched back to.
            customers()
        }
    }
}
