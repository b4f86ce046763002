import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The permission groups of the selected workspace with their people and what they grant. Creating,
// opening in the editor and deleting are there only while the session grants "groups:manage", asked again
// at each use. The system group is marked, opens read-only and is never offered for deletion.
Page {
    id: page

    property AppSession session: Session
    readonly property alias screen: screen
    readonly property alias list: list
    readonly property TeamViewModel model: screen.model
    property int permissionsRevision: 0
    readonly property bool canManage: page.permissionsRevision >= 0 && page.session !== null
                                      && page.session.can("groups:manage")

    objectName: "groupsView"
    title: "Nhóm & phân quyền"
    background: Rectangle { color: "white" }

    TeamController {
        id: screen
        session: page.session
        onGroupDone: groupEditor.close()
    }
    Connections {
        target: page.session
        function onPermissionsChanged() { page.permissionsRevision++ }
    }

    Component.onCompleted: if (visible) screen.appeared()
    onVisibleChanged: visible ? screen.appeared() : screen.disappeared()

    // A fresh editor per opening, seeded again from the stored group (an empty id: a new group).
    function openEditor(groupId) {
        if (!page.canManage)
            return
        groupEditor.form = screen.newGroupForm(groupId)
        if (groupEditor.form)
            groupEditor.open()
    }
    function askDeletion(groupId, name) {
        if (!page.canManage)
            return
        deleteDialog.groupId = groupId
        deleteDialog.groupName = name
        deleteDialog.open()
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
                objectName: "createButton"
                visible: page.canManage && page.model !== null
                Accessible.name: "Tạo nhóm"
                onClicked: page.openEditor("")
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    SymbolIcon {
                        anchors.fill: parent
                        name: "plus"
                        color: Theme.blue
                    }
                }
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
        objectName: "groupList"
        anchors.fill: parent
        visible: page.model !== null
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: page.model ? page.model.groups : null

        onDragEnded: if (contentY < originY - 70) screen.refresh()

        delegate: SwipeDelegate {
            id: row

            required property string groupId
            required property string name
            required property bool isSystem
            required property int permissionCount
            required property int memberCount
            required property string scopeText

            objectName: "groupRow_" + groupId
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            Accessible.name: name
            swipe.enabled: page.canManage && !isSystem

            contentItem: ColumnLayout {
                spacing: 3
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    Label {
                        objectName: "groupName"
                        text: row.name
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        Layout.fillWidth: !row.isSystem
                    }
                    Label {
                        objectName: "defaultTag"
                        visible: row.isSystem
                        text: "Mặc định"
                        color: "#af52de"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 3
                        bottomPadding: 3
                        background: Rectangle { radius: height / 2; color: Qt.rgba(0.686, 0.322, 0.871, 0.14) }
                    }
                    Item { Layout.fillWidth: row.isSystem }
                    Label {
                        objectName: "memberCount"
                        text: row.memberCount + " người"
                        color: Theme.secondaryLabel
                        font.pixelSize: 13
                    }
                }
                Label {
                    objectName: "groupSummary"
                    text: row.isSystem ? "Luôn đủ quyền" : row.permissionCount + " quyền · " + row.scopeText
                    textFormat: Text.PlainText
                    color: Theme.secondaryLabel
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            background: Rectangle { color: "white" }

            swipe.right: Rectangle {
                objectName: "deleteAction"
                // Qt 6.4 gives a swipe action no owner, so a row that goes would leave it behind.
                Component.onCompleted: screen.keep(this)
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
                    page.askDeletion(row.groupId, row.name)
                }
            }

            onClicked: page.openEditor(groupId)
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
            visible: page.model !== null && !page.model.isLoading && page.model.groupCount === 0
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
        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: page.model !== null && !page.model.isLoading && page.model.groupCount === 0
                     && !page.model.hasError
            title: "Chưa có nhóm nào"
            systemImage: "lock.shield"
            message: "Tạo nhóm để phân quyền cho thành viên."
        }
    }

    GroupEditor {
        id: groupEditor
        onCancelled: close()
        onClosed: form = null
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"

        property string groupId
        property string groupName

        title: "Xóa nhóm này?"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(page.width - 40, 360)

        Label {
            objectName: "deleteMessage"
            anchors.fill: parent
            text: "\u201C" + deleteDialog.groupName + "\u201D sẽ bị gỡ khỏi tất cả thành viên đang thuộc nhóm."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: ConfirmButtons {
            cancelName: "deleteCancel"
            actionName: "deleteConfirm"
            actionText: "Xóa"
            destructive: true
            onConfirmed: {
                screen.deleteGroup(deleteDialog.groupId)
                deleteDialog.close()
            }
        }
        onClosed: groupId = ""
    }

    TeamErrorAlert {
        objectName: "errorAlert"
        model: page.model
        shown: page.model !== null && page.model.groupCount > 0 && !groupEditor.visible
    }
}
