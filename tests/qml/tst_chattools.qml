import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

// The chat's tools button, status menu, rename and delete dialogs, error alert and tool sheet host.
Item {
    id: root
    width: 480
    height: 640

    readonly property url standIn: Qt.resolvedUrl("StandInToolSheet.qml")

    Component { id: toolsComponent; ChatToolsButton { y: 600 } }
    Component { id: statusComponent; ChatStatusMenu {} }
    Component { id: renameComponent; RenameContactDialog {} }
    Component { id: deleteComponent; DeleteMessageDialog {} }
    Component { id: alertComponent; ChatErrorAlert {} }
    Component {
        id: hostComponent
        ChatToolSheetHost {
            conversationId: "c-1"
            customerId: "cus-1"
            contactName: "Chị Hoa"
            lastMessageId: "m-9"
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "ChatTools"
        when: windowShown

        function cleanup() {
            ChatToolSheets.order = ""
            ChatToolSheets.invoice = ""
            ChatToolSheets.paymentQR = ""
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function shownItems(menu) {
            const names = []
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item && item.visible && item.objectName !== "")
                    names.push(item.objectName)
            }
            return names
        }

        function test_toolItems_data() {
            return [
                { tag: "orders:manage without assistant and MISA", assistant: false, misa: false, manage: true, entered: true,
                  items: ["tool_order", "tool_paymentQR"] },
                { tag: "with MISA: the invoice after the payment QR", assistant: false, misa: true, manage: true, entered: true,
                  items: ["tool_order", "tool_paymentQR", "tool_invoice"] },
                { tag: "everything", assistant: true, misa: true, manage: true, entered: true,
                  items: ["tool_assistant", "tool_order", "tool_paymentQR", "tool_invoice"] },
                { tag: "assistant only, without orders:manage", assistant: true, misa: true, manage: false, entered: true,
                  items: ["tool_assistant"] },
                { tag: "nothing allowed", assistant: false, misa: true, manage: false, entered: true, items: [] },
                { tag: "assistant not known yet", assistant: undefined, misa: undefined, manage: false, entered: true, items: [] },
                { tag: "assistant not known yet, with orders", assistant: null, misa: null, manage: true, entered: true,
                  items: ["tool_order", "tool_paymentQR"] },
                { tag: "sheets of later features not built", assistant: false, misa: true, manage: true, entered: false, items: [] },
                { tag: "only the assistant's sheet built", assistant: true, misa: true, manage: true, entered: false,
                  items: ["tool_assistant"] },
            ]
        }

        function test_toolItems(data) {
            if (data.entered) {
                ChatToolSheets.order = root.standIn
                ChatToolSheets.invoice = root.standIn
                ChatToolSheets.paymentQR = root.standIn
            }
            const button = createTemporaryObject(toolsComponent, root,
                                                 { hasAssistant: data.assistant, hasMisa: data.misa, canManageOrders: data.manage })
            const usable = data.items.length > 0
            compare(button.enabled, usable)
            compare(button.opacity, usable ? 1 : 0.35)
            compare(button.Accessible.name, "Công cụ")
            if (!usable) {
                mouseClick(button)
                verify(!button.menu.visible, "a dimmed button does nothing")
                return
            }
            mouseClick(button)
            tryCompare(button.menu, "opened", true)
            compare(shownItems(button.menu), data.items)
            // Closed before it goes: Qt 6.4 leaks the drawing of a menu destroyed while open.
            button.menu.close()
            tryCompare(button.menu, "visible", false)
        }

        function test_choosingATool() {
            ChatToolSheets.paymentQR = root.standIn
            const button = createTemporaryObject(toolsComponent, root, { hasAssistant: true, canManageOrders: true })
            const chosen = spy(button, "toolChosen")
            mouseClick(button)
            tryCompare(button.menu, "opened", true)
            mouseClick(findChild(button.menu.contentItem, "tool_paymentQR"))
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], "paymentQR")
        }

        function test_statusMenu() {
            const menu = createTemporaryObject(statusComponent, root, { currentStatus: "pending", canReply: true })
            const chosen = spy(menu, "statusChosen")
            const rename = spy(menu, "renameRequested")
            mouseClick(menu)
            tryCompare(menu.menu, "opened", true)
            compare(findChild(menu.menu.contentItem, "status_open").symbol, "")
            compare(findChild(menu.menu.contentItem, "status_pending").symbol, "checkmark")
            compare(findChild(menu.menu.contentItem, "status_resolved").symbol, "")
            compare(findChild(menu.menu.contentItem, "status_pending").text, "Đang chờ")
            mouseClick(findChild(menu.menu.contentItem, "status_pending"))
            compare(chosen.count, 1, "the current status is sent again")
            compare(chosen.signalArguments[0][0], "pending")

            mouseClick(menu)
            tryCompare(menu.menu, "opened", true)
            const item = findChild(menu.menu.contentItem, "renameItem")
            compare(item.text, "Đổi tên khách hàng")
            mouseClick(item)
            compare(rename.count, 1)

            menu.canReply = false
            verify(!menu.enabled)
            mouseClick(menu)
            verify(!menu.menu.visible)
        }

        function test_renameDialog_data() {
            return [
                { tag: "a named contact", contact: "Chị Hoa", field: "Chị Hoa" },
                { tag: "a phone-only contact", contact: null, field: "" },
                { tag: "an empty name", contact: "", field: "" },
            ]
        }

        function test_renameDialog(data) {
            const dialog = createTemporaryObject(renameComponent, root)
            const saved = spy(dialog, "saveRequested")
            dialog.present(data.contact)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Đổi tên khách hàng")
            compare(findChild(dialog.contentItem, "renameMessage").text,
                    "Tên mới hiển thị trong danh sách hội thoại và trang Khách hàng.")
            const field = findChild(dialog.contentItem, "nameField")
            compare(field.text, data.field)
            compare(field.placeholderText, "Tên khách hàng")
            field.selectAll()
            keyClick(Qt.Key_Delete)
            field.forceActiveFocus()
            for (const c of "  Hoa   Tran ")
                keyClick(c)
            mouseClick(findChild(dialog.footer, "renameSave"))
            compare(saved.count, 1)
            compare(saved.signalArguments[0][0], "  Hoa   Tran ", "the model normalises it")
            // Open until the save's outcome: "Lưu" waits meanwhile; a failure shows under the field, which
            // keeps the text; a success closes it.
            verify(dialog.opened)
            verify(!findChild(dialog.footer, "renameSave").enabled)
            keyClick(Qt.Key_Return)
            compare(saved.count, 1, "one save at a time")
            dialog.finish(false, "Không đổi được tên")
            const error = findChild(dialog.contentItem, "renameError")
            verify(error.visible)
            compare(error.text, "Không đổi được tên")
            compare(field.text, "  Hoa   Tran ")
            verify(findChild(dialog.footer, "renameSave").enabled)
            keyClick(Qt.Key_Return)
            compare(saved.count, 2, "Enter saves too")
            dialog.finish(true, "")
            tryCompare(dialog, "visible", false)

            dialog.present("x")
            compare(findChild(dialog.contentItem, "renameError").visible, false, "a new opening starts clean")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "renameCancel"))
            tryCompare(dialog, "visible", false)
            compare(saved.count, 2)
        }

        function test_deleteDialog() {
            const dialog = createTemporaryObject(deleteComponent, root)
            const confirmed = spy(dialog, "deleteConfirmed")
            dialog.present("m-3")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Xóa tin nhắn này?")
            compare(findChild(dialog.contentItem, "deleteMessage").text, "Tin nhắn chỉ bị ẩn trên Marovelle, khách hàng vẫn thấy.")
            compare(findChild(dialog.footer, "deleteConfirm").text, "Xóa (chỉ phía bạn)")
            mouseClick(findChild(dialog.footer, "deleteCancel"))
            tryCompare(dialog, "visible", false)
            compare(dialog.messageId, "")
            compare(confirmed.count, 0)

            dialog.present("m-4")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "deleteConfirm"))
            tryCompare(dialog, "visible", false)
            compare(confirmed.count, 1)
            compare(confirmed.signalArguments[0][0], "m-4")
            compare(dialog.messageId, "")
        }

        function test_errorAlert() {
            const alert = createTemporaryObject(alertComponent, root)
            alert.dismissed.connect(() => alert.message = "")
            verify(!alert.visible)
            alert.message = "Tên không được để trống và tối đa 100 ký tự"
            tryCompare(alert, "opened", true)
            compare(alert.title, "Có lỗi")
            compare(findChild(alert.contentItem, "errorText").text, "Tên không được để trống và tối đa 100 ký tự")
            mouseClick(findChild(alert.footer, "errorClose"))
            tryCompare(alert, "visible", false)
            compare(alert.message, "", "closing clears the error")
            alert.message = "Lần nữa"
            tryCompare(alert, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false)
            compare(alert.message, "")
        }

        function test_hostOpensOneSheetAndRefreshesOncePerClose() {
            ChatToolSheets.order = root.standIn
            ChatToolSheets.paymentQR = root.standIn
            const host = createTemporaryObject(hostComponent, root)
            const refreshes = spy(host, "refreshRequested")

            host.tool = "order"
            tryVerify(() => host.toolSheet && host.toolSheet.opened)
            compare(host.toolSheet.conversationId, "c-1")
            compare(host.toolSheet.customerId, "cus-1")
            compare(host.toolSheet.contactName, "Chị Hoa")
            compare(host.toolSheet.contactPhone, "", "absent: empty")
            compare(host.toolSheet.lastMessageId, "m-9")
            compare(host.toolSheet.editingOrderId, "")
            compare(refreshes.count, 0, "opening refreshes nothing")
            host.toolSheet.close()
            tryCompare(host, "tool", "")
            compare(refreshes.count, 1)
            tryVerify(() => host.toolSheet === null, 5000, "a closed sheet goes, so the next starts afresh")

            host.tool = "paymentQR"
            tryVerify(() => host.toolSheet && host.toolSheet.opened)
            compare(host.toolSheet.lastMessageId, "unset", "the QR sheet is given the conversation only")
            compare(host.toolSheet.conversationId, "c-1")
            keyClick(Qt.Key_Escape)
            tryCompare(host, "tool", "")
            compare(refreshes.count, 2)

            // The chat closes the sheet itself (as the assistant's insert and send do).
            host.tool = "order"
            tryVerify(() => host.toolSheet && host.toolSheet.opened)
            host.tool = ""
            tryVerify(() => host.toolSheet === null)
            compare(refreshes.count, 3)

            host.editOrderId = "o-7"
            tryVerify(() => host.orderSheet && host.orderSheet.opened)
            compare(host.orderSheet.editingOrderId, "o-7")
            compare(host.orderSheet.lastMessageId, "")
            host.orderSheet.close()
            tryCompare(host, "editOrderId", "")
            compare(refreshes.count, 4)
        }
    }
}
