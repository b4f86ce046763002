import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The profile tab: the signed-in user's account, the services rows, the workspace switch, the workspace
// administration links, sign-out and account deletion, and the version. It has a navigation stack of its
// own, so its links push inside the tab, and it reads everything from the one session.
Item {
    id: root

    // The main view's unread-conversations model of the workspace (its `totalMessages`), when it has one.
    property var feed: null
    // The call engine (its account sheet `info`: `extensionNumber`, `showing`); none in a build without calls.
    property var callEngine: CallDialer.hasEngine ? CallEngine : null
    // The screens the rows open (URLs or components); a row whose screen is not set opens nothing.
    property var printersView: null
    property var notificationsView: notificationsScreen
    property var membersView: membersScreen
    property var groupsView: groupsScreen

    readonly property alias editor: editor
    readonly property alias stack: stack

    implicitWidth: 420
    implicitHeight: 720

    ProfileEditor {
        id: editor
        session: Session
    }

    function open(view, properties) {
        if (view)
            stack.push(view, properties || {})
    }

    // Back to the list, whatever was pushed over it (the tab chosen again).
    function returnToRoot() {
        if (stack.depth > 1)
            stack.pop(null)
    }

    StackView {
        id: stack
        objectName: "profileStack"
        anchors.fill: parent
        initialItem: listPage
    }

    // Esc and Alt+Left leave a pushed screen as its back control does, while this tab is the one shown. A
    // sheet or dialog that Esc closes takes the key first: Qt Quick holds other shortcuts back while one is
    // open.
    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        enabled: root.visible && stack.depth > 1
        onActivated: stack.pop()
    }

    Component {
        id: notificationsScreen
        NotificationsView {}
    }
    Component {
        id: membersScreen
        MembersView {}
    }
    Component {
        id: groupsScreen
        GroupsView {}
    }

    Component {
        id: listPage

        Page {
            objectName: "profileList"
            title: "Hồ sơ"
            background: Rectangle { color: Theme.chatOther }

            // Shown again (first time, back from a pushed screen or from another tab): a throttled refresh.
            onVisibleChanged: visible ? editor.appeared() : editor.disappeared()
            Component.onCompleted: if (visible) editor.appeared()
            Component.onDestruction: editor.disappeared()

            header: Label {
                text: "Hồ sơ"
                font.pixelSize: 20
                font.bold: true
                padding: 16
            }

            Flickable {
                id: flick
                objectName: "profileFlick"
                anchors.fill: parent
                contentHeight: column.implicitHeight + 32
                boundsBehavior: Flickable.DragOverBounds
                clip: true

                // Pull to refresh: always asks, and the indicator stays until the answer is in.
                onDragEnded: if (contentY < -70) editor.refresh()

                BusyIndicator {
                    objectName: "refreshIndicator"
                    running: editor.refreshing
                    visible: running
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -height
                }

                ColumnLayout {
                    id: column
                    x: 16
                    y: 16
                    width: flick.width - 32
                    spacing: 20

                    ProfileSection {
                        ItemDelegate {
                            Layout.fillWidth: true
                            topPadding: 6
                            bottomPadding: 6
                            down: false
                            hoverEnabled: false
                            contentItem: RowLayout {
                                spacing: 14
                                AvatarView {
                                    objectName: "avatar"
                                    name: editor.avatarName
                                    url: Session.profile.photoUrl
                                    size: 64
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    Label {
                                        objectName: "title"
                                        text: editor.title
                                        textFormat: Text.PlainText
                                        font.pixelSize: 20
                                        font.bold: true
                                        elide: Text.ElideRight
                                        Layout.fillWidth: true
                                    }
                                    Label {
                                        objectName: "email"
                                        text: Session.profile.email
                                        textFormat: Text.PlainText
                                        color: Theme.secondaryLabel
                                        font.pixelSize: 15
                                        elide: Text.ElideRight
                                        Layout.fillWidth: true
                                    }
                                }
                            }
                        }
                        ProfileRow {
                            objectName: "renameRow"
                            symbol: "pencil"
                            text: "Đổi tên của tôi"
                            tinted: true
                            onClicked: {
                                editor.startRename()
                                renameDialog.open()
                            }
                        }
                    }

                    ProfileSection {
                        ProfileRow {
                            objectName: "callsRow"
                            symbol: "phone.badge.waveform"
                            text: "Cuộc gọi"
                            detail: root.callEngine && root.callEngine.info.extensionNumber
                                    ? "Ext " + root.callEngine.info.extensionNumber : "Tự động"
                            onClicked: if (root.callEngine) root.callEngine.info.showing = true
                        }
                        ProfileRow {
                            objectName: "printersRow"
                            symbol: "printer"
                            text: "Máy in"
                            onClicked: root.open(root.printersView)
                        }
                        ProfileRow {
                            objectName: "notificationsRow"
                            symbol: "bell.fill"
                            text: "Thông báo"
                            badge: root.feed && root.feed.totalMessages >= 1 ? root.feed.totalMessages : 0
                            onClicked: root.open(root.notificationsView, { feed: root.feed })
                        }
                    }

                    ProfileSection {
                        objectName: "workspaceSection"
                        title: "Workspace"
                        visible: Session.workspaceList.length >= 2
                        // A positioner, not the layout, holds the repeated rows: Qt 6.4's layouts can keep a
                        // pointer to a delegate the Repeater has already deleted.
                        Column {
                            Layout.fillWidth: true
                            Repeater {
                                model: Session.workspaceList
                                ProfileRow {
                                    required property var modelData
                                    width: column.width // not the Column's: it takes its size from its rows
                                    objectName: "workspaceRow_" + modelData.id
                                    text: modelData.name
                                    marked: modelData.id === Session.workspaceId
                                    // The selected one too: selecting it again reloads its permissions.
                                    onClicked: Session.selectWorkspace(modelData.id)
                                }
                            }
                        }
                    }

                    ProfileSection {
                        objectName: "adminSection"
                        title: "Quản trị workspace"
                        visible: editor.canManageMembers || editor.canManageGroups
                        ProfileRow {
                            objectName: "membersRow"
                            visible: editor.canManageMembers
                            symbol: "person.2.badge.gearshape"
                            text: "Thành viên"
                            onClicked: root.open(root.membersView)
                        }
                        ProfileRow {
                            objectName: "groupsRow"
                            visible: editor.canManageGroups
                            symbol: "lock.shield"
                            text: "Nhóm & phân quyền"
                            onClicked: root.open(root.groupsView)
                        }
                    }

                    ProfileSection {
                        ProfileRow {
                            objectName: "signOutRow"
                            symbol: "rectangle.portrait.and.arrow.right"
                            text: "Đăng xuất"
                            destructive: true
                            onClicked: Session.signOut()
                        }
                        ProfileRow {
                            objectName: "deleteAccountRow"
                            symbol: "trash"
                            text: "Xóa tài khoản"
                            destructive: true
                            onClicked: root.presentDeleteSheet()
                        }
                    }

                    Label {
                        objectName: "versionLine"
                        text: editor.versionLine
                        color: Theme.secondaryLabel
                        font.pixelSize: 12
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                        Layout.topMargin: 8 - column.spacing
                    }
                }
            }
        }
    }

    // --- Sheets and alerts ---------------------------------------------------------------------------

    // Each presentation starts afresh; closing it destroys it.
    property DeleteAccountSheet deleteSheet: null
    readonly property bool showDelete: deleteSheet !== null

    function presentDeleteSheet() {
        if (deleteSheet)
            return
        deleteSheet = deleteSheetComponent.createObject(root)
        deleteSheet.closed.connect(function() {
            const sheet = root.deleteSheet
            root.deleteSheet = null
            sheet.destroy()
        })
        deleteSheet.open()
    }

    Component {
        id: deleteSheetComponent
        DeleteAccountSheet {}
    }

    Dialog {
        id: renameDialog
        objectName: "renameDialog"
        title: "Đổi tên của tôi"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(root.width - 40, 360)
        onOpened: nameField.forceActiveFocus()

        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            TextField {
                id: nameField
                objectName: "nameField"
                placeholderText: "Tên hiển thị"
                text: editor.nameDraft
                onTextEdited: editor.nameDraft = text
                Accessible.name: "Tên hiển thị"
                Layout.fillWidth: true
            }
            Label {
                text: "Tên này hiển thị với đồng nghiệp trong chat nội bộ, danh sách thành viên và thông báo."
                wrapMode: Text.WordWrap
                color: Theme.secondaryLabel
                Layout.fillWidth: true
            }
        }

        footer: ConfirmButtons {
            cancelName: "renameCancel"
            actionName: "renameSave"
            actionText: "Lưu"
        }
        // The name goes as typed; the session checks and normalises it.
        onAccepted: editor.saveName()
    }

    Dialog {
        id: renameFailedDialog
        objectName: "renameFailedDialog"
        title: "Không đổi được tên"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(root.width - 40, 360)
        visible: editor.hasRenameError
        onClosed: editor.dismissRenameError()

        Label {
            objectName: "renameFailedMessage"
            anchors.fill: parent
            text: editor.renameError
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }

        footer: CloseButtons {
            closeName: "renameFailedClose"
        }
    }
}
