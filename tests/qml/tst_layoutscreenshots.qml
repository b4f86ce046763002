import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// Walks the main window over the try-out's data at the three window sizes people use (a large desktop
// window, half a screen, a narrow window) and writes every main screen on the way as
// "layout-<screen>-<size>.png" into the build folder's "screenshots" folder, for people to look at; then
// opens every sheet as a user does, from the button or menu item in the main window, and writes it as
// "layout-sheet-<name>-<size>.png". On the way it checks what must hold at every size: the layout is compact
// or each column has at least its minimum width, and every sheet lies inside the window over a dimmed
// window, with the buttons of its bar on screen. Nothing is compared with a reference picture.
Rectangle {
    id: root
    width: 1440
    height: 900
    color: Theme.barBackground

    ShellHarness { id: harness }

    Component {
        id: rootComponent
        RootView { anchors.fill: parent; session: harness.session }
    }

    TestCase {
        id: test
        name: "LayoutScreenshots"
        when: windowShown

        property var view: null
        property var main: null
        property string size: ""

        function sizes() {
            return [
                { tag: "1440x900", width: 1440, height: 900 },
                { tag: "700x800", width: 700, height: 800 },
                { tag: "560x800", width: 560, height: 800 },
            ]
        }

        // The whole window, sheets and menus over it included.
        function save(name) {
            verify(TestSupport.nextFrame(root))
            grabImage(root.Window.window.contentItem).save(TestSupport.screenshotPath("layout-" + name + "-" + size))
        }

        function start(data) {
            size = data.tag
            root.width = data.width
            root.height = data.height
            harness.makeDemo()
            view = createTemporaryObject(rootComponent, root)
            verify(harness.signIn())
            tryVerify(() => findChild(view, "mainView") !== null)
            main = findChild(view, "mainView")
            tryCompare(main.controller, "state", MainViewController.Shell)
        }

        function show(tag, screenName) {
            main.controller.tab = tag
            let screen = null
            tryVerify(() => (screen = findChild(main, screenName)) !== null && screen.visible, 10000, screenName)
            return screen
        }

        // The split layout only where each column keeps its minimum width; else the compact one.
        function checkColumns(screen) {
            if (!main.regular) {
                verify(findChild(main, "compactShell") !== null, "narrower than the columns: compact")
                return
            }
            verify(findChild(main, "wideShell") !== null)
            const list = findChild(screen, "listPane")
            const detail = findChild(screen, "detailPane")
            if (!list || !detail)
                return
            verify(list.width >= 360, "list column " + list.width)
            verify(detail.width >= 360, "detail pane " + detail.width)
        }

        function openFirst(listName, screen) {
            let list = null
            tryVerify(() => (list = findChild(screen, listName)) !== null && list.count > 0, 10000, listName)
            list.positionViewAtBeginning()
            let row = null
            tryVerify(() => (row = list.itemAtIndex(0)) !== null)
            verify(TestSupport.nextFrame(list))
            mouseClick(row)
            return list
        }

        function back(screen) {
            const button = findChild(screen, "backButton")
            if (button && button.visible)
                mouseClick(button)
        }

        function test_screens_data() { return sizes() }
        function test_screens(data) {
            start(data)

            const inbox = show(MainViewController.Chats, "inboxScreen")
            checkColumns(inbox)
            tryVerify(() => { const l = findChild(inbox, "conversationList"); return l !== null && l.count > 0 }, 10000)
            save("chats")
            openFirst("conversationList", inbox)
            tryVerify(() => findChild(inbox, "chatView") !== null, 10000)
            save("chat")
            back(inbox)

            const internal = show(MainViewController.InternalChat, "internalChatScreen")
            tryVerify(() => findChild(internal, "internalChatList") !== null, 10000)
            checkColumns(internal)
            save("internal")

            const customers = show(MainViewController.Customers, "customersScreen")
            checkColumns(customers)
            tryVerify(() => { const l = findChild(customers, "customerList"); return l !== null && l.count > 0 }, 10000)
            save("customers")
            openFirst("customerList", customers)
            tryVerify(() => findChild(customers, "customerDetail") !== null || findChild(customers, "customerPage") !== null, 10000)
            save("customer")
            back(customers)

            const orders = show(MainViewController.Orders, "ordersScreen")
            checkColumns(orders)
            tryVerify(() => { const l = findChild(orders, "orderList"); return l !== null && l.count > 0 }, 10000)
            save("orders")
            openFirst("orderList", orders)
            tryVerify(() => findChild(orders, "orderDetail") !== null || findChild(orders, "orderPage") !== null, 10000)
            save("order")
            back(orders)

            const profile = show(MainViewController.Profile, "profileList")
            save("profile")
        }

        // Inside the window, whole, and at least `margin` off its edges: a part past the edge cannot be reached
        // by any scrolling, and a sheet flush with the edge no longer reads as lying over the window.
        function checkInside(item, what, margin = 0) {
            const window = root.Window.window
            const at = item.mapToItem(null, 0, 0)
            verify(at.x >= margin && at.y >= margin && at.x + item.width <= window.width - margin + 0.5
                   && at.y + item.height <= window.height - margin + 0.5,
                   what + " inside the " + window.width + "x" + window.height + " window: "
                   + Math.round(at.x) + "," + Math.round(at.y) + " " + Math.round(item.width) + "x"
                   + Math.round(item.height))
        }

        // The item of that name drawn inside the given one (a sheet's own, not one of the sheets over it).
        function drawnChild(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                if (child.objectName === name)
                    return child
                const found = drawnChild(child, name)
                if (found)
                    return found
            }
            return null
        }

        // A list's first row drawn where a click reaches it.
        function firstRow(list) {
            tryVerify(() => list.count > 0, 10000, list.objectName)
            list.positionViewAtBeginning()
            let row = null
            tryVerify(() => (row = list.itemAtIndex(0)) !== null)
            verify(TestSupport.nextFrame(list))
            return row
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

        // Scrolls the item into view so that a click lands on it, then clicks it.
        function press(item) {
            verify(item, "nothing to press")
            tryVerify(() => item.visible && item.enabled, 10000, item.objectName)
            // A stack that is still sliding a page in takes no clicks, and a narrow window pushes a page for
            // every opened row.
            for (let stack = item.parent; stack; stack = stack.parent) {
                if (stack instanceof StackView)
                    tryVerify(() => !stack.busy, 10000, item.objectName + ": its page in place")
            }
            // A part that arrives above the item after it was scrolled to (an order's payment section) pushes
            // it out of view again: it is looked at once more after each frame, and clicked only in view.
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

        // The sheet once open and laid out: inside the window, dimming what is under it, the buttons of its
        // bar on screen. Written as "sheet-<name>".
        function sheetShown(sheet, name, buttons) {
            verify(sheet, name)
            tryCompare(sheet, "opened", true, 10000, name)
            const frame = sheet.background.parent
            waitForItemPolished(frame)
            verify(sheet.modal && sheet.dim, name + " dims the window under it")
            checkInside(frame, name, 8)
            for (const buttonName of buttons) {
                const button = drawnChild(frame, buttonName)
                verify(button, name + ": " + buttonName)
                checkInside(button, name + ": " + buttonName)
            }
            save("sheet-" + name)
        }

        // Closed before its opener lets it go: a popup destroyed while open leaves its drawing behind in Qt 6.4.
        function dismiss(sheet) {
            sheet.close()
            tryCompare(sheet, "visible", false)
        }

        function loaded(loader) {
            tryVerify(() => loader.item !== null, 10000, loader.objectName)
            return loader.item
        }

        function test_sheets_data() { return sizes() }
        function test_sheets(data) {
            start(data)

            // The chat's tools menu and the sheets it opens.
            const inbox = show(MainViewController.Chats, "inboxScreen")
            openFirst("conversationList", inbox)
            let tools = null
            tryVerify(() => (tools = findChild(inbox, "toolsButton")) !== null && tools.visible && tools.usable,
                      10000, "toolsButton")
            tryVerify(() => tools.offersInvoice, 10000, "the shop's MISA channel found")
            const toolSheets = [
                { tool: "assistant", name: "assistant" },
                { tool: "order", name: "chat-order" },
                { tool: "paymentQR", name: "payment-qr" },
                { tool: "invoice", name: "invoice" },
            ]
            for (const entry of toolSheets) {
                press(tools)
                tryCompare(tools.menu, "opened", true)
                checkInside(tools.menu.background.parent, "tools menu")
                if (entry === toolSheets[0])
                    save("sheet-chat-tools")
                mouseClick(findChild(tools.menu.contentItem, "tool_" + entry.tool))
                const sheet = loaded(findChild(inbox, "toolLoader"))
                if (entry.tool === "assistant")
                    tryCompare(sheet.model, "channelsLoaded", true, 10000)
                else
                    tryCompare(sheet, "ready", true, 10000)
                if (entry.tool === "paymentQR")
                    tryVerify(() => !findChild(sheet, "bootCover").visible, 10000, "payment QR booted")
                if (entry.tool === "invoice")
                    tryVerify(() => sheet.host.model.catalogue.itemCount > 0, 10000, "the MISA catalogue")
                sheetShown(sheet, entry.name, ["closeButton"])
                if (entry.tool === "paymentQR") {
                    // With the shop's open orders listed, their numbers and amounts in the rows.
                    press(findChild(sheet, "allOrdersSwitch"))
                    const payment = sheet.host.model.orderPick
                    tryVerify(() => payment.allOrders && !payment.isLoadingOrders && payment.orders.length > 0, 10000,
                              "open orders")
                    press(drawnChild(sheet.contentItem, "order_" + payment.orders[0].id))
                    save("sheet-payment-qr-orders")
                }
                dismiss(sheet)
                tryVerify(() => findChild(inbox, "toolLoader").item === null)
            }
            back(inbox)

            // The orders screen: its fields, a new order with its product picker, an order's shipping.
            const orders = show(MainViewController.Orders, "ordersScreen")
            tryVerify(() => { const l = findChild(orders, "orderList"); return l !== null && l.count > 0 }, 10000)
            press(findChild(orders, "fieldsButton"))
            const fields = findChild(orders, "fieldsSheet")
            sheetShown(fields, "order-fields", ["doneButton"])
            dismiss(fields)

            press(findChild(orders, "createButton"))
            const newOrder = loaded(findChild(orders, "newOrderLoader"))
            tryCompare(newOrder, "ready", true, 10000)
            sheetShown(newOrder, "new-order", ["closeButton"])
            press(findChild(newOrder, "addProductButton"))
            const products = findChild(newOrder, "productPicker")
            tryVerify(() => products.opened && findChild(products, "productList").count > 0, 10000)
            sheetShown(products, "product-picker", ["closeButton"])
            // A product with toppings opens its own picker; confirming puts it in the cart.
            const results = products.model.products.results
            let withToppings = 0
            while (withToppings < results.length && !results[withToppings].hasToppings)
                ++withToppings
            verify(withToppings < results.length, "a product with toppings")
            press(drawnChild(products.contentItem, "product_" + withToppings))
            const toppings = loaded(findChild(products, "toppingLoader"))
            sheetShown(toppings, "topping-picker", ["cancelButton", "confirmButton"])
            press(drawnChild(toppings.contentItem, "topping_0"))
            press(findChild(toppings, "confirmButton"))
            tryVerify(() => !products.visible && !findChild(newOrder, "emptyCart").visible, 10000, "in the cart")
            save("sheet-new-order-cart")
            dismiss(newOrder)
            tryVerify(() => findChild(orders, "newOrderLoader").item === null)

            openFirst("orderList", orders)
            let ship = null
            tryVerify(() => (ship = findChild(orders, "shipButton")) !== null && ship.visible, 10000, "shipButton")
            press(ship)
            const shipSheet = loaded(findChild(orders, "shipSheetLoader"))
            sheetShown(shipSheet, "ship", ["closeButton"])
            press(findChild(shipSheet, "addressField"))
            for (const key of "12 Ly Tu Trong, Quan 1")
                keyClick(key)
            press(findChild(shipSheet, "quoteButton"))
            tryVerify(() => shipSheet.model.hasQuotes, 10000, "quotes")
            waitForItemPolished(shipSheet.contentItem)
            checkInside(drawnChild(shipSheet.contentItem, "shipButton"), "ship: the booking button")
            save("sheet-ship-quotes")
            dismiss(shipSheet)
            back(orders)

            // The customers screen: a new customer, a customer's labels, a new field on a customer.
            const customers = show(MainViewController.Customers, "customersScreen")
            const customerList = findChild(customers, "customerList")
            press(findChild(customers, "addCustomerButton"))
            const newCustomer = findChild(customers, "newCustomerSheet")
            sheetShown(newCustomer, "new-customer", ["cancelButton", "saveButton"])
            dismiss(newCustomer)

            press(findChild(firstRow(customerList), "tagButton"))
            const labels = findChild(customers, "labelPicker")
            sheetShown(labels, "label-picker", ["doneButton"])
            dismiss(labels)

            openFirst("customerList", customers)
            let addField = null
            tryVerify(() => (addField = findChild(customers, "addFieldButton")) !== null && addField.visible, 10000)
            press(addField)
            let detail = addField.parent
            while (detail && detail.addFieldSheet === undefined)
                detail = detail.parent
            const fieldSheet = detail.addFieldSheet
            sheetShown(fieldSheet, "add-field", ["cancelButton", "saveButton"])
            dismiss(fieldSheet)
            back(customers)

            // The internal chat's reminders and the reminder editor.
            const internal = show(MainViewController.InternalChat, "internalChatScreen")
            openFirst("chatList", internal)
            let remindersButton = null
            tryVerify(() => (remindersButton = findChild(internal, "remindersButton")) !== null
                      && remindersButton.visible, 10000)
            press(remindersButton)
            const reminders = loaded(findChild(internal, "remindersHost"))
            tryVerify(() => reminders.model !== null && !reminders.model.isLoading, 10000)
            sheetShown(reminders, "reminders", ["doneButton", "addButton"])
            press(findChild(reminders, "addButton"))
            const editor = findChild(reminders, "reminderEditor")
            sheetShown(editor, "reminder-editor", ["cancelButton", "confirmButton"])
            dismiss(editor)
            dismiss(reminders)
            tryVerify(() => findChild(internal, "remindersHost").item === null)
            back(internal)

            // The profile's settings screens and the sheets they open.
            const profile = show(MainViewController.Profile, "profileList")
            const stack = findChild(main, "profileStack")
            function pushed(rowName, viewName) {
                press(findChild(profile, rowName))
                tryVerify(() => stack.currentItem && stack.currentItem.objectName === viewName && !stack.busy,
                          10000, viewName)
                waitForItemPolished(stack.currentItem)
                checkInside(stack.currentItem, viewName)
                return stack.currentItem
            }

            const printers = pushed("printersRow", "printersView")
            save("sheet-printers")
            press(findChild(printers, "addPrinterButton"))
            const printer = findChild(printers, "printerEditSheet")
            sheetShown(printer, "printer-edit", ["cancelButton", "saveButton"])
            dismiss(printer)
            stack.pop(null, StackView.Immediate)

            pushed("notificationsRow", "notificationsView")
            save("sheet-notifications")
            stack.pop(null, StackView.Immediate)

            const members = pushed("membersRow", "membersView")
            const memberList = findChild(members, "memberList")
            firstRow(memberList)
            press(findChild(members, "inviteButton"))
            const invite = findChild(members, "inviteSheet")
            sheetShown(invite, "team-invite", ["cancelButton", "confirmButton"])
            dismiss(invite)
            let member = null
            for (let i = 0; i < memberList.count && !member; ++i) {
                memberList.positionViewAtIndex(i, ListView.Contain)
                const row = memberList.itemAtIndex(i)
                if (row && !row.isOwner && !row.isInvited)
                    member = row
            }
            verify(member, "a member other than the owner")
            press(member)
            const memberEditor = findChild(members, "memberEditor")
            sheetShown(memberEditor, "member-editor", ["cancelButton", "confirmButton"])
            dismiss(memberEditor)
            stack.pop(null, StackView.Immediate)

            const groups = pushed("groupsRow", "groupsView")
            press(findChild(groups, "createButton"))
            const groupEditor = findChild(groups, "groupEditor")
            sheetShown(groupEditor, "group-editor", ["cancelButton", "confirmButton"])
            dismiss(groupEditor)
            stack.pop(null, StackView.Immediate)
        }
    }
}
