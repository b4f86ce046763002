import QtQuick
import QtQuick.Controls
import Marovelle

// The chat's tool sheet, one at a time, and the order sheet that edits an order. Each sheet is loaded
// from its address in ChatToolSheets with what it is given, opened, and destroyed once it has closed, so
// every presentation starts afresh. Each closing (by the sheet itself, by the user, or by the chat taking
// an answer from the assistant) asks the chat for one refresh of its messages.
Item {
    id: host

    // "" (none), "assistant", "order", "invoice" or "paymentQR".
    property string tool
    // The order being edited; "" when none.
    property string editOrderId
    property string conversationId
    // The session the assistant sheet asks for the conversation's thread; none: the app's one session.
    property AppSession session: null
    // The conversation as every sheet is given it (empty texts when absent).
    property string customerId
    property string contactName
    property string contactPhone
    // The newest message that can seed an AI order draft; "" when none.
    property string lastMessageId

    signal insertText(string text)
    signal sendText(string text)
    signal refreshRequested()

    readonly property Popup toolSheet: toolLoader.item as Popup
    readonly property Popup orderSheet: orderLoader.item as Popup

    function argumentsOf(name: string, editingOrderId: string): var {
        const given = { conversationId: host.conversationId }
        // The assistant answers about the thread alone and has no customer fields to take them.
        if (name !== "assistant") {
            given.customerId = host.customerId
            given.contactName = host.contactName
            given.contactPhone = host.contactPhone
        }
        if (host.session)
            given.session = host.session
        if (name === "order") {
            given.lastMessageId = editingOrderId === "" ? host.lastMessageId : ""
            given.editingOrderId = editingOrderId
        }
        return given
    }

    onToolChanged: {
        if (tool === "") {
            if (toolSheet && toolSheet.visible)
                toolSheet.close()
            toolLoader.unload()
            host.refreshRequested()
            return
        }
        toolLoader.present(ChatToolSheets.addressOf(tool), argumentsOf(tool, ""))
    }

    onEditOrderIdChanged: {
        if (editOrderId === "") {
            if (orderSheet && orderSheet.visible)
                orderSheet.close()
            orderLoader.unload()
            host.refreshRequested()
            return
        }
        orderLoader.present(ChatToolSheets.addressOf("order"), argumentsOf("order", host.editOrderId))
    }

    component SheetLoader: Loader {
        id: loader
        // What the host's state becomes when this sheet has closed.
        signal sheetClosed()

        // Moves with every present and unload, so that an unload still pending never takes a newer sheet.
        property int generation: 0

        function present(address: url, properties: var) {
            ++generation
            source = "" // the previous sheet has closed already: it goes now
            if (String(address) !== "")
                setSource(address, properties)
        }
        // Later: the sheet may be in the middle of its own `closed` signal.
        function unload() {
            const current = ++generation
            // (Qt 6.4's tooling cannot tell that Qt.callLater is a method.)
            Qt.callLater(() => { if (loader.generation === current) loader.source = "" }) // qmllint disable type
        }
        onLoaded: {
            const sheet = item as Popup
            sheet.parent = Overlay.overlay
            sheet.closed.connect(loader.sheetClosed)
            sheet.open()
        }
    }

    SheetLoader {
        id: toolLoader
        objectName: "toolLoader"
        onLoaded: {
            const assistant = item as AssistantSheet
            if (!assistant)
                return
            assistant.insert.connect(host.insertText)
            assistant.send.connect(host.sendText)
        }
        onSheetClosed: host.tool = ""
    }

    SheetLoader {
        id: orderLoader
        objectName: "orderLoader"
        onSheetClosed: host.editOrderId = ""
    }
}
