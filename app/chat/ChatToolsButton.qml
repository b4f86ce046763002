import QtQuick
import QtQuick.Controls
import Marovelle

// The plus button at the start of the composer: the tool sheets the workspace and the member's rights
// allow, in this order: the assistant, then (with "orders:manage") a new order, the payment QR and the MISA
// invoice. A capability that is not known yet counts as absent, and only tools whose sheet is part of the
// build (ChatToolSheets) are offered. With nothing to offer the button is dimmed and does nothing.
ToolButton {
    id: root
    objectName: "toolsButton"

    // The session's flags: true, false, or undefined/null while not fetched.
    property var hasAssistant
    property var hasMisa
    property bool canManageOrders: false

    signal toolChosen(string tool)

    readonly property bool offersAssistant: root.hasAssistant === true && ChatToolSheets.offers("assistant")
    readonly property bool offersOrder: root.canManageOrders && ChatToolSheets.offers("order")
    readonly property bool offersPaymentQR: root.canManageOrders && ChatToolSheets.offers("paymentQR")
    readonly property bool offersInvoice: root.canManageOrders && root.hasMisa === true && ChatToolSheets.offers("invoice")
    readonly property bool usable: offersAssistant || offersOrder || offersPaymentQR || offersInvoice
    readonly property alias menu: menu

    enabled: usable
    opacity: usable ? 1 : 0.35
    focusPolicy: Qt.NoFocus
    implicitWidth: 38
    implicitHeight: 38
    padding: 0
    Accessible.name: "Công cụ"
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 26
            height: 26
            name: "plus.circle.fill"
            color: Theme.blue
        }
    }
    background: Item {}
    onClicked: menu.open()

    component ToolItem: ShellMenuItem {
        // Never checkable and without submenus: the style's check box and arrow are not drawn at all.
        indicator: null
        arrow: null
        required property string tool
        visible: false
        height: visible ? implicitHeight : 0
        onTriggered: root.toolChosen(tool)
    }

    Menu {
        id: menu
        objectName: "toolsMenu"
        y: -implicitHeight

        ToolItem {
            objectName: "tool_assistant"
            tool: "assistant"
            text: "Trợ lý AI"
            symbol: "sparkles"
            visible: root.offersAssistant
        }
        ToolItem {
            objectName: "tool_order"
            tool: "order"
            text: "Tạo đơn hàng"
            symbol: "cart"
            visible: root.offersOrder
        }
        ToolItem {
            objectName: "tool_paymentQR"
            tool: "paymentQR"
            text: "Mã QR thanh toán"
            symbol: "qrcode"
            visible: root.offersPaymentQR
        }
        ToolItem {
            objectName: "tool_invoice"
            tool: "invoice"
            text: "Lập hóa đơn MISA"
            symbol: "doc.text"
            visible: root.offersInvoice
        }
    }
}
