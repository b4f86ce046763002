import QtQuick
import QtQuick.Controls
import Marovelle

// The chat toolbar's menu: the conversation's status, with a checkmark on the current one, and the
// customer's rename. Choosing the current status sends it again. Without "inbox:reply" it does not open.
ToolButton {
    id: root
    objectName: "statusMenuButton"

    // "open", "pending" or "resolved".
    property string currentStatus
    property bool canReply: false

    signal statusChosen(string status)
    signal renameRequested()

    readonly property alias menu: menu

    enabled: canReply
    focusPolicy: Qt.NoFocus
    implicitWidth: 40
    implicitHeight: 40
    Accessible.name: "Trạng thái"
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "ellipsis.circle"
            color: root.enabled ? Theme.blue : Theme.secondaryLabel
        }
    }
    onClicked: menu.open()

    component StatusItem: ShellMenuItem {
        // Never checkable and without submenus: the style's check box and arrow are not drawn at all.
        indicator: null
        arrow: null
        required property string status
        symbol: root.currentStatus === status ? "checkmark" : ""
        onTriggered: root.statusChosen(status)
    }

    Menu {
        id: menu
        objectName: "statusMenu"
        y: root.height

        StatusItem { objectName: "status_open"; status: "open"; text: "Đang mở" }
        StatusItem { objectName: "status_pending"; status: "pending"; text: "Đang chờ" }
        StatusItem { objectName: "status_resolved"; status: "resolved"; text: "Đã giải quyết" }
        MenuSeparator {}
        ShellMenuItem {
            objectName: "renameItem"
            indicator: null
            arrow: null
            text: "Đổi tên khách hàng"
            symbol: "pencil"
            onTriggered: root.renameRequested()
        }
    }
}
