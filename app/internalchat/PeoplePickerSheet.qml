import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet in which the member chooses colleagues of the workspace's chat directory: for a new group
// ("Tạo nhóm", with its name), a one-to-one chat ("Chat 1-1", exactly one colleague) or members to add to a
// group ("Thêm thành viên"). It loads the directory once while shown, searches by name or e-mail, and on
// confirmation runs its opener's work; on success it closes and then says `done`, on failure it stays open
// with the error in red. "Hủy" closes it and calls nothing. Each presentation makes a fresh sheet (the
// opener creates it, opens it, and lets it go once closed).
//
// Properties:
//   mode      "group", "direct" or "add"
//   exclude   user ids never listed (the chat's members, when adding)
//   chatList  InternalChatListViewModel: the opener of "group" and "direct" (creates or opens the chat)
//   chat      InternalChatViewModel: the opener of "add" (adds the members; its errors stay on the model)
//   picker    the sheet's PeoplePicker (read-only: state and rules)
// Signals:
//   done(chatId)  after a successful confirmation, once the sheet closed: the chat to open ("" for none)
Dialog {
    id: sheet

    property string mode: "group"
    property var exclude: []
    property InternalChatListViewModel chatList
    property InternalChatViewModel chat
    readonly property PeoplePicker picker: pickerState

    signal done(string chatId)

    objectName: "peoplePicker"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 460, 460)
    height: Math.min(parent ? parent.height - 32 : 620, 620)
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onOpened: pickerState.startLoad()

    PeoplePicker {
        id: pickerState
        mode: sheet.mode
        exclude: sheet.exclude
        chatList: sheet.chatList
        chat: sheet.chat
        onDone: (chatId) => {
            sheet.close()
            sheet.done(chatId)
        }
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "cancelButton"
                text: "Hủy"
                onClicked: sheet.close()
            }
            Label {
                objectName: "pickerTitle"
                text: pickerState.wording.title
                textFormat: Text.PlainText
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "confirmButton"
                text: pickerState.wording.confirmTitle
                enabled: pickerState.canSubmit
                font.bold: true
                onClicked: pickerState.startSubmit()
            }
        }
    }

    background: Rectangle { color: "white"; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TextField {
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.margins: 12
            placeholderText: "Tìm theo tên hoặc email"
            text: pickerState.query
            onTextEdited: pickerState.query = text
        }
        TextField {
            objectName: "nameField"
            visible: pickerState.wording.asksName
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            placeholderText: "Tên nhóm"
            text: pickerState.name
            onTextEdited: pickerState.name = text
        }
        Label {
            objectName: "peopleHeader"
            Layout.leftMargin: 16
            Layout.bottomMargin: 4
            text: pickerState.wording.header
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.secondaryLabel
        }

        ListView {
            id: people
            objectName: "peopleList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pickerState.visible

            header: Column {
                width: people.width
                BusyIndicator {
                    objectName: "directoryLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: pickerState.loading
                    running: visible
                }
                Label {
                    objectName: "emptyDirectory"
                    visible: !pickerState.loading && pickerState.visible.length === 0
                    width: parent.width
                    padding: 16
                    wrapMode: Text.Wrap
                    text: "Không có đồng nghiệp phù hợp. Cần được cấp quyền “Dùng Chat nội bộ” trong Cài đặt → Nhóm & Phân quyền trên bản web."
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                }
            }

            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "person_" + modelData.id
                width: ListView.view.width
                leftPadding: 16
                rightPadding: 16
                Accessible.name: modelData.name
                onClicked: pickerState.toggle(row.modelData.id)
                contentItem: RowLayout {
                    spacing: 12
                    AvatarView {
                        name: row.modelData.name
                        url: row.modelData.photoUrl
                        size: 38
                    }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Label {
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: row.modelData.email !== ""
                            text: row.modelData.email
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    SymbolIcon {
                        objectName: "checkmark"
                        visible: row.modelData.selected
                        width: 22
                        height: 22
                        name: "checkmark.circle.fill"
                        color: Theme.blue
                    }
                }
            }

            footer: Label {
                objectName: "pickerError"
                visible: pickerState.hasError
                width: people.width
                padding: 16
                wrapMode: Text.Wrap
                text: pickerState.error
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#ff3b30"
            }
        }
    }
}
