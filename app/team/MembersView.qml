import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The members and pending invitations of the selected workspace. Whoever reaches it sees the rows; the
// management actions (inviting, the editor, resending, removing) are there only while the session grants
// "members:manage", asked again at each use. The owner's row offers neither the editor nor removal.
Page {
    id: page

    // The session the screen reads (the application's, or a test's).
    property AppSession session: Session
    readonly property alias screen: screen
    readonly property alias list: list
    readonly property TeamViewModel model: screen.model
    // Follows the session's permissions (its can() alone is not a binding that updates).
    property int permissionsRevision: 0
    readonly property bool canManage: page.permissionsRevision >= 0 && page.session !== null
                                      && page.session.can("members:manage")

    objectName: "membersView"
    title: "Thành viên"
    background: Rectangle { color: "white" }

    TeamController {
        id: screen
        session: page.session
        onInviteDone: inviteSheet.close()
        onMemberDone: memberEditor.close()
    }

    Connections {
        target: page.session
        function onPermissionsChanged() { page.permissionsRevision++ }
    }

    Component.onCompleted: if (visible) screen.appeared()
    onVisibleChanged: visible ? screen.appeared() : screen.disappeared()

    function openEditor(memberId, isOwner) {
        if (!page.canManage || isOwner)
            return
        memberEditor.form = screen.newMemberForm(memberId)
        if (memberEditor.form)
            memberEditor.open()
    }
    function openInvite() {
        if (!page.canManage)
            return
        inviteSheet.form = screen.newInviteForm()
        if (inviteSheet.form)
            inviteSheet.open()
    }
    function askRemoval(memberId, email) {
        if (!page.canManage)
            return
        removeDialog.memberId = memberId
        removeDialog.email = email
        removeDialog.open()
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                text: "‹"
                font.pixelSize: 22
                visible: page.StackView.view !== null && page.StackView.index > 0
                onClicked: page.StackView.view.pop()
                Accessible.name: "Quay lại"
            }
            Label {
                text: page.title
                textFormat: Text.PlainText
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "inviteButton"
                visible: page.canManage && page.model !== null
                Accessible.name: "Mời thành viên"
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    SymbolIcon {
                        anchors.fill: parent
                        name: "person.badge.plus"
                        color: Theme.blue
                    }
                }
                onClicked: page.openInvite()
            }
        }
    }

    BusyIndicator {
        objectName: "noModelSpinner"
        anchors.centerIn: parent
        visible: page.model === null
        running: visible
    }

    ListView {
        id: list
        objectName: "memberList"
        anchors.fill: parent
        visible: page.model !== null
        clip: true
        // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again: a row takes all it
        // shows from its member.
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        model: page.model ? page.model.members : null

        // Pull to refresh: the indicator stays until the load has ended.
        onDragEnded: if (contentY < originY - 70) screen.refresh()

        delegate: SwipeDelegate {
            id: row

            required property string memberId
            required property string displayName
            required property string email
            required property string photoUrl
            required property var groupNames
            required property bool isInvited
            required property bool isOwner

            objectName: "memberRow_" + memberId
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            Accessible.name: displayName
            swipe.enabled: page.canManage && (!isOwner || isInvited)

            contentItem: MemberRow {
                displayName: row.displayName
                email: row.email
                photoUrl: row.photoUrl
                groupNames: row.groupNames
                isInvited: row.isInvited
                isOwner: row.isOwner
            }
            background: Rectangle { color: "white" }

            swipe.left: Rectangle {
                objectName: "resendAction"
                // Qt 6.4 gives a swipe action no owner, so a row that goes would leave it behind.
                Component.onCompleted: screen.keep(this)
                visible: page.canManage && row.isInvited
                width: 96
                height: row.height
                color: Theme.blue
                Label {
                    anchors.centerIn: parent
                    text: "Gửi lại"
                    color: "white"
                    font.weight: Font.DemiBold
                }
                // The delegate takes the press; its attached signal says which action was tapped.
                SwipeDelegate.onClicked: {
                    row.swipe.close()
                    if (page.canManage)
                        screen.resend(row.memberId)
                }
            }
            swipe.right: Rectangle {
                objectName: "removeAction"
                // Qt 6.4 gives a swipe action no owner, so a row that goes would leave it behind.
                Component.onCompleted: screen.keep(this)
                visible: page.canManage && !row.isOwner
                width: 96
                height: row.height
                anchors.right: parent.right
                color: "#ff3b30"
                Label {
                    anchors.centerIn: parent
                    text: "Xóa"
                    color: "white"
                    font.weight: Font.DemiBold
                }
                // The delegate takes the press; its attached signal says which action was tapped.
                SwipeDelegate.onClicked: {
                    row.swipe.close()
                    page.askRemoval(row.memberId, row.email)
                }
            }

            onClicked: page.openEditor(memberId, isOwner)
            // A row handed over starts closed.
            ListView.onPooled: swipe.close()
        }

        BusyIndicator {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            running: screen.refreshing
            visible: running
        }
    }

    Item {
        objectName: "overlay"
        anchors.fill: parent
        visible: page.model !== null

        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            running: page.model !== null && page.model.isLoading
            visible: running
        }
        EmptyStateView {
            objectName: "errorState"
            anchors.fill: parent
            visible: page.model !== null && !page.model.isLoading && page.model.memberCount === 0
                     && page.model.hasError
            title: "Không tải được"
            systemImage: "wifi.exclamationmark"
            message: page.model ? page.model.errorMessage : ""

            Button {
                objectName: "retryButton"
                text: "Thử lại"
                onClicked: screen.retry()
            }
        }
    }

    InviteSheet {
        id: inviteSheet
        onClosed: form = null
    }
    MemberEditor {
        id: memberEditor
        onCancelled: close()
        onClosed: form = null
    }

    Dialog {
        id: removeDialog
        objectName: "removeDialog"

        property string memberId
        property string email

        title: "Xóa thành viên này khỏi workspace?"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(page.width - 40, 360)

        Label {
            anchors.fill: parent
            text: removeDialog.email
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: ConfirmButtons {
            cancelName: "removeCancel"
            actionName: "removeConfirm"
            actionText: "Xóa"
            destructive: true
            onConfirmed: {
                screen.remove(removeDialog.memberId)
                removeDialog.close()
            }
        }
        onClosed: memberId = ""
    }

    TeamErrorAlert {
        objectName: "errorAlert"
        model: page.model
        shown: page.model !== null && page.model.memberCount > 0 && !inviteSheet.visible && !memberEditor.visible
    }

    Dialog {
        id: noticeDialog
        objectName: "noticeDialog"
        title: "Thông báo"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(page.width - 40, 380)
        visible: screen.hasNotice
        onClosed: screen.dismissNotice()

        Label {
            objectName: "noticeText"
            anchors.fill: parent
            text: screen.notice
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        footer: DialogButtonBox {
            // "Hủy" first and the action after it, in every alert of the app (the platform's own
            // order differs between desktops).
            buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
            Button {
                objectName: "copyLinkButton"
                visible: screen.canCopyLink
                text: "Sao chép link"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable type
                onClicked: {
                    screen.copyLink()
                    noticeDialog.close()
                }
            }
            Button {
                objectName: "noticeClose"
                text: "Đóng"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
        }
    }
}
