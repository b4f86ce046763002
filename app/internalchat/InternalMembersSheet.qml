import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The information sheet of an open internal chat ("Thông tin nhóm", or "Thông tin" for a one-to-one chat):
// for a group's admin "Đổi tên nhóm" and "Thêm thành viên"; the members in the service's order, the own row
// marked " (bạn)", admins badged "Quản trị", and for an admin the trailing swipe actions "Xóa" and "Gỡ quản
// trị"/"Đặt quản trị" on every other row (a full swipe removes at once); the switch "Tắt thông báo", which
// shows the model's flag and moves only once the service agreed; "Rời nhóm" in a group, after a
// confirmation. Every change is an operation of the chat's model and every failure lands in its error text,
// which the chat screen shows; the sheet shows no error of its own. A successful leave closes the sheet, then
// says `left`.
//
// Properties:
//   chat  InternalChatViewModel of the open chat (the chat screen's own, shared)
//   adding, confirmLeave, renaming, newName   the sheet's presentation state (false, false, false, "")
// Signals:
//   left()  the member has left the group and the sheet has closed: the chat screen closes and the list reloads
Dialog {
    id: sheet

    property InternalChatViewModel chat
    property bool adding: false
    property bool confirmLeave: false
    property bool renaming: false
    property string newName

    signal left()

    onRenamingChanged: if (sheet.renaming) renamePrompt.open()
    onConfirmLeaveChanged: if (sheet.confirmLeave) leavePrompt.open()
    // The picker is let go once it has closed, not while it closes.
    function finishAdding() {
        Qt.callLater(() => sheet.adding = false) // qmllint disable type
    }

    readonly property bool isGroup: sheet.chat !== null && sheet.chat.isGroup
    readonly property bool isAdmin: sheet.chat !== null && sheet.chat.isAdmin
    readonly property var members: sheet.chat ? sheet.chat.members : []
    readonly property var layout: InternalChatPieces.membersLayout(sheet.isGroup, sheet.isAdmin, sheet.members.length)
    readonly property string myId: sheet.chat ? sheet.chat.myId : ""

    objectName: "membersSheet"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: 16
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: parent ? parent.height - 32 : 640
    padding: 0
    closePolicy: Popup.CloseOnEscape

    Connections {
        target: sheet.chat
        function onLeft(done) {
            if (!done)
                return
            sheet.close()
            sheet.left()
        }
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            Item { Layout.preferredWidth: 56 }
            Label {
                objectName: "sheetTitle"
                text: sheet.layout.title
                textFormat: Text.PlainText
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "doneButton"
                text: "Xong"
                Layout.preferredWidth: 56
                onClicked: sheet.close()
            }
        }
    }

    background: Rectangle { color: "#f2f2f7"; radius: 12 }

    component SectionBox: Rectangle {
        default property alias rows: boxColumn.data
        width: parent ? parent.width - 32 : 0
        x: 16
        height: boxColumn.implicitHeight
        radius: 10
        color: "white"
        clip: true
        Column {
            id: boxColumn
            width: parent.width
        }
    }

    component ActionRow: ItemDelegate {
        id: actionRow
        property string symbol
        property color tint: Theme.blue
        width: parent ? parent.width : 0
        leftPadding: 16
        contentItem: Row {
            spacing: 10
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: actionRow.symbol; color: actionRow.tint }
            Label { anchors.verticalCenter: parent.verticalCenter; text: actionRow.text; color: actionRow.tint }
        }
    }

    Flickable {
        id: scroller
        objectName: "membersScroll"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            y: 12
            width: scroller.width
            spacing: 8

            SectionBox {
                objectName: "managementSection"
                visible: sheet.layout.management
                ActionRow {
                    objectName: "renameRow"
                    text: "Đổi tên nhóm"
                    symbol: "pencil"
                    onClicked: {
                        sheet.newName = sheet.chat.title
                        sheet.renaming = true
                    }
                }
                ActionRow {
                    objectName: "addRow"
                    text: "Thêm thành viên"
                    symbol: "person.badge.plus"
                    onClicked: sheet.adding = true
                }
            }

            Label {
                objectName: "membersHeader"
                x: 32
                text: sheet.layout.membersHeader
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
            SectionBox {
                objectName: "membersSection"
                Repeater {
                    model: sheet.members
                    // (Qt 6.4's linter does not see the properties of an inline component declared below.)
                    MemberRow {
                        required property var modelData
                        width: parent ? parent.width : 0
                        member: modelData // qmllint disable type
                        chat: sheet.chat // qmllint disable type
                        myId: sheet.myId // qmllint disable type
                        swipes: InternalChatPieces.memberSwipes(sheet.isGroup, sheet.isAdmin, modelData.userId === sheet.myId) // qmllint disable type
                    }
                }
            }

            SectionBox {
                objectName: "settingsSection"
                Item {
                    width: parent ? parent.width : 0
                    height: 48
                    Row {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "bell.slash"; color: Theme.blue }
                        Label { anchors.verticalCenter: parent.verticalCenter; text: "Tắt thông báo" }
                    }
                    Switch {
                        id: muteSwitch
                        objectName: "muteSwitch"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        checked: sheet.chat !== null && sheet.chat.isMuted
                        // The switch shows the model's flag only: it moves once the service agreed.
                        onToggled: {
                            sheet.chat.startToggleMute()
                            muteSwitch.checked = Qt.binding(() => sheet.chat !== null && sheet.chat.isMuted)
                        }
                    }
                }
                ActionRow {
                    objectName: "leaveRow"
                    visible: sheet.layout.leave
                    height: visible ? implicitHeight : 0
                    text: "Rời nhóm"
                    symbol: "rectangle.portrait.and.arrow.right"
                    tint: "#ff3b30"
                    onClicked: sheet.confirmLeave = true
                }
            }
            Label {
                objectName: "footerHint"
                visible: sheet.layout.footer
                x: 32
                width: parent.width - 64
                wrapMode: Text.Wrap
                // What reaches the actions here: a secondary click first (most desktops have no swipe), the
                // drag to the left that a touchpad or a held mouse button makes as well.
                text: "Nhấp chuột phải vào một thành viên (hoặc kéo sang trái) để xóa hoặc đổi quyền quản trị."
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
        }
    }

    // One member: avatar, name (" (bạn)" on the own row), e-mail, the "Quản trị" badge; for an admin of a
    // group, on the other rows, the swipe actions at the trailing edge.
    component MemberRow: Item {
        id: memberRow
        property var member: ({})
        property InternalChatViewModel chat
        property string myId
        property bool swipes: false
        readonly property bool me: memberRow.member.userId === memberRow.myId
        readonly property bool memberIsAdmin: memberRow.member.role === "admin"
        readonly property string roleTitle: InternalChatPieces.roleActionTitle(memberRow.member.role)
        // Each action is as wide as its label needs, never narrower than a thumb.
        readonly property real actionsWidth: roleAction.width + removeAction.width
        property real offset: 0
        property real startOffset: 0

        objectName: "member_" + memberRow.member.userId
        height: 58
        clip: true
        // The swipe's actions are also the row's context menu (secondary click, a held press, the menu key),
        // so that a mouse without drag and the keyboard reach them.
        activeFocusOnTab: memberRow.swipes
        Accessible.role: Accessible.ListItem
        Accessible.name: memberRow.member.name

        function remove() {
            memberRow.offset = 0
            memberRow.chat.startRemove(memberRow.member.userId)
        }
        function toggleRole() {
            memberRow.offset = 0
            memberRow.chat.startSetRole(memberRow.member.userId, !memberRow.memberIsAdmin)
        }
        function openMenu(x: real, y: real) {
            if (!memberRow.swipes)
                return
            memberRow.offset = 0
            actionMenu.popup(memberRow, x, y)
        }

        Keys.onMenuPressed: memberRow.openMenu(16, memberRow.height / 2)
        Keys.onEscapePressed: event => {
            event.accepted = memberRow.offset < 0
            memberRow.offset = 0
        }

        Row {
            visible: memberRow.swipes && memberRow.offset < 0
            anchors.right: parent.right
            height: parent.height
            Button {
                id: roleAction
                objectName: "roleAction"
                width: Math.max(88, implicitContentWidth + 24)
                height: parent.height
                text: memberRow.roleTitle
                palette.buttonText: "white"
                background: Rectangle { color: InternalChatPieces.orange }
                onClicked: memberRow.toggleRole()
            }
            Button {
                id: removeAction
                objectName: "removeAction"
                width: Math.max(88, implicitContentWidth + 24)
                height: parent.height
                text: "Xóa"
                palette.buttonText: "white"
                background: Rectangle { color: "#ff3b30" }
                onClicked: memberRow.remove()
            }
        }

        Rectangle {
            objectName: "memberContent"
            x: memberRow.offset
            width: parent.width
            height: parent.height
            color: memberRow.activeFocus ? Qt.rgba(0, 0.478, 1, 0.08) : "white"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12
                AvatarView {
                    name: memberRow.member.name
                    url: memberRow.member.photoUrl
                    size: 38
                }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true
                    Label {
                        objectName: "memberName"
                        text: memberRow.member.name + (memberRow.me ? " (bạn)" : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        visible: memberRow.member.email !== ""
                        text: memberRow.member.email
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Label {
                    objectName: "adminBadge"
                    visible: memberRow.memberIsAdmin
                    text: "Quản trị"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: InternalChatPieces.orange
                    leftPadding: 7
                    rightPadding: 7
                    topPadding: 2
                    bottomPadding: 2
                    background: Rectangle {
                        radius: height / 2
                        color: Qt.rgba(1, 0.584, 0, 0.18)
                    }
                }
            }
        }

        ContextMenuArea {
            anchors.fill: parent
            enabled: memberRow.swipes
            onRequested: (x, y) => memberRow.openMenu(x, y)
        }

        Menu {
            id: actionMenu
            objectName: "memberMenu"
            MenuItem {
                objectName: "roleMenuItem"
                text: memberRow.roleTitle
                onTriggered: memberRow.toggleRole()
            }
            MenuItem {
                objectName: "removeMenuItem"
                text: "Xóa"
                onTriggered: memberRow.remove()
            }
        }

        // Swiping from the trailing edge reveals the actions; far enough, it removes at once.
        DragHandler {
            id: swipe
            objectName: "memberSwipe"
            enabled: memberRow.swipes
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (swipe.active) {
                    memberRow.startOffset = memberRow.offset
                    return
                }
                if (memberRow.offset < -memberRow.width * 0.6)
                    memberRow.remove()
                else
                    memberRow.offset = memberRow.offset < -88 ? -memberRow.actionsWidth : 0
            }
            onTranslationChanged: {
                if (swipe.active)
                    memberRow.offset = Math.max(-memberRow.width, Math.min(0, memberRow.startOffset + swipe.translation.x))
            }
        }
        TapHandler {
            enabled: memberRow.offset < 0
            onTapped: memberRow.offset = 0
        }
    }

    // The rename prompt: the field starts with the group's name; the name goes as typed.
    Dialog {
        id: renamePrompt
        objectName: "renamePrompt"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: SheetDim {}
        title: "Đổi tên nhóm"
        onClosed: sheet.renaming = false
        TextField {
            id: nameField
            objectName: "renameField"
            width: 260
            placeholderText: "Tên nhóm"
            text: sheet.newName
            onTextEdited: sheet.newName = text
        }
        footer: ConfirmButtons {
            cancelName: "renameCancel"
            actionName: "renameSave"
            actionText: "Lưu"
        }
        onAccepted: sheet.chat.startRename(sheet.newName)
    }

    // The leave confirmation; any other way out of it does nothing.
    Dialog {
        id: leavePrompt
        objectName: "leavePrompt"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: SheetDim {}
        onClosed: sheet.confirmLeave = false
        Label {
            width: 280
            wrapMode: Text.Wrap
            text: "Rời nhóm này? Bạn sẽ không đọc được tin trong nhóm nữa."
        }
        footer: ConfirmButtons {
            cancelName: "leaveCancel"
            actionName: "leaveConfirm"
            actionText: "Rời nhóm"
            destructive: true
            onConfirmed: {
                leavePrompt.close()
                sheet.chat.startLeave()
            }
        }
    }

    // The people picker for adding members: the present members are not offered.
    Loader {
        objectName: "addPicker"
        active: sheet.adding
        sourceComponent: addPickerComponent
    }
    Component {
        id: addPickerComponent
        PeoplePickerSheet {
            mode: "add"
            chat: sheet.chat
            exclude: sheet.members.map(m => m.userId)
            Component.onCompleted: open()
            onClosed: sheet.finishAdding()
        }
    }
}
