import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The reminders of one internal chat, presented over the chat. Every member sees the whole list and may add
// a reminder ("plus"); the creator of a reminder, and any admin of the chat, also sees its switch, opens it in
// the editor with a tap and deletes it with a swipe, after a confirmation.
//
// What the presenting chat screen sets before open(); each opening makes a new view model from them, so
// every opening starts empty and shows the progress indicator during its first load:
//   chatId        string       the open chat's id
//   myId          string       the signed-in user's id as the chat knows it
//   isGroupAdmin  bool         whether that user is an admin of this chat at that moment
//   session       AppSession   where the requests go and where the user's changes run; the app's one
//                              session unless given
// Closing the sheet ("Xong", Esc) stops a load still running; a switch, a deletion or a save already
// started runs to its end.
Popup {
    id: sheet
    objectName: "internalRemindersSheet"

    property string chatId
    property string myId
    property bool isGroupAdmin: false
    property AppSession session: Session

    readonly property alias screen: screen
    readonly property InternalRemindersViewModel model: screen.model
    readonly property alias list: list
    readonly property alias editor: editor
    readonly property alias deleteDialog: deleteDialog
    readonly property alias errorAlert: errorAlert
    // Bumped when the model's user cards change, so that the rows ask for their creators' names again.
    property int usersRevision: 0

    modal: true

    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: Math.min(parent ? parent.height - 32 : 720, 720)
    padding: 0

    onAboutToShow: screen.open(chatId, myId, isGroupAdmin)
    onClosed: {
        editor.close()
        deleteDialog.close()
        screen.close()
    }

    // A fresh editor for each opening: a new reminder for an empty id, else one the user may change.
    function openEditor(reminderId) {
        const form = screen.newEditor(reminderId)
        if (!form)
            return
        editor.form = form
        editor.open()
    }

    RemindersController {
        id: screen
        session: sheet.session
    }

    Connections {
        target: sheet.model
        function onUsersChanged() { sheet.usersRevision++ }
    }

    background: Rectangle { color: "white"; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground; radius: 12 }
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "doneButton"
                    text: "Xong"
                    onClicked: sheet.close()
                }
                Label {
                    objectName: "sheetTitle"
                    text: "Nhắc nhở"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "addButton"
                    enabled: sheet.model !== null
                    Accessible.name: "Thêm nhắc nhở"
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        SymbolIcon {
                            anchors.fill: parent
                            name: "plus"
                            color: Theme.blue
                        }
                    }
                    onClicked: sheet.openEditor("")
                }
            }
        }

        ListView {
            id: list
            objectName: "reminderList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: sheet.model ? sheet.model.items : null

            // Pull to refresh: the indicator stays until the load has ended.
            onDragEnded: if (contentY < originY - 70) screen.refresh()

            // The text's own height follows its wrapping, so the header takes it from outside rather than
            // setting it on the text (which would wrap again: a binding loop).
            header: Item {
                width: list.width
                height: emptyText.visible ? emptyText.implicitHeight : 0

                Label {
                    id: emptyText
                    objectName: "emptyText"
                    width: parent.width
                    visible: sheet.model !== null && !sheet.model.isLoading && list.count === 0
                    padding: 16
                    text: "Chưa có nhắc nhở nào. Đến giờ, mọi thành viên sẽ nhận thông báo trong cuộc trò chuyện."
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }

            delegate: SwipeDelegate {
                id: row

                required property string reminderId
                required property string title
                required property var description
                required property string status
                required property bool isEnabled
                required property bool isActive
                readonly property bool manageable: sheet.model !== null && sheet.model.canManage(reminderId)

                objectName: "reminderRow_" + reminderId
                width: ListView.view.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 8
                bottomPadding: 8
                Accessible.name: title
                swipe.enabled: manageable

                contentItem: ReminderRow {
                    title: row.title
                    description: row.description ? row.description : ""
                    status: row.status
                    creator: sheet.model !== null && sheet.usersRevision >= 0
                             ? sheet.model.creatorName(row.reminderId) : ""
                    reminderEnabled: row.isEnabled
                    active: row.isActive
                    manageable: row.manageable
                    onToggled: on => { if (sheet.model) sheet.model.startSetEnabled(row.reminderId, on) }
                }
                background: Rectangle {
                    color: "white"
                    Rectangle {
                        anchors.bottom: parent.bottom
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: "#e5e5ea"
                    }
                }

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
                        if (row.manageable)
                            deleteDialog.present(row.reminderId)
                    }
                }

                onClicked: if (manageable) sheet.openEditor(reminderId)
            }

            BusyIndicator {
                objectName: "refreshIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4
                running: screen.refreshing
                visible: running
            }
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        running: sheet.model !== null && sheet.model.isLoading
        visible: running
    }

    ReminderEditor {
        id: editor
        onClosed: form = null
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"

        // The reminder awaiting confirmation; "" once the dialog closed, however it closed.
        property string reminderId

        function present(id) {
            reminderId = id
            open()
        }

        title: "Xóa nhắc nhở này?"
        modal: true
        Overlay.modal: SheetDim {}
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 40 : 320, 320)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: reminderId = ""

        footer: ConfirmButtons {
            cancelName: "deleteCancel"
            actionName: "deleteConfirm"
            actionText: "Xóa"
            destructive: true
            onConfirmed: {
                const id = deleteDialog.reminderId
                deleteDialog.close()
                if (id !== "" && sheet.model)
                    sheet.model.startDelete(id)
            }
        }
    }

    // A failed save shows in the editor, which takes the text over: the alert waits while the editor is up.
    MessageAlert {
        id: errorAlert
        objectName: "errorAlert"
        heading: "Có lỗi"
        message: sheet.model ? sheet.model.errorMessage : ""
        shown: sheet.opened && sheet.model !== null && sheet.model.hasError && !editor.visible
        onDismissed: if (sheet.model) sheet.model.dismissError()
    }
}
