import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Marovelle

// The bottom bar of a customer chat: for a member who may reply, the reply bar (while a message is quoted)
// over the input row (the tools slot, the photo button, the text field and the send button); for one who may
// only read, a one-line notice. The text and the focus are the chat screen's; sending is the controller's.
Rectangle {
    id: root

    required property ChatController controller
    // The chat's tools menu in the first slot of the input row; empty until the menu exists.
    property Component toolsMenu
    property string draft
    property bool focused: false
    readonly property bool canSend: root.controller.canSend(draft)

    implicitHeight: controller.canReply ? composerColumn.implicitHeight : notice.implicitHeight
    color: Theme.barBackground

    onDraftChanged: if (field.text !== draft) field.text = draft
    onFocusedChanged: if (field.focused !== focused) field.focused = focused

    // Empties the field and keeps the focus at once; the send runs on without the composer.
    function sendDraft() {
        const text = draft
        if (!root.controller.canSend(text))
            return
        draft = ""
        focused = true
        controller.sendDraft(text)
    }

    // Clicks on the composer keep the text focus; the read-only notice is no such zone.
    KeyboardSafeZone {
        anchors.fill: parent
        visible: root.controller.canReply
    }

    Label {
        id: notice
        objectName: "readOnlyNotice"
        visible: !root.controller.canReply
        width: root.width
        padding: 12
        horizontalAlignment: Text.AlignHCenter
        text: "Bạn chỉ có quyền xem hội thoại này"
        font.pixelSize: 13
        color: Theme.secondaryLabel
    }

    ColumnLayout {
        id: composerColumn
        visible: root.controller.canReply
        width: root.width
        spacing: 0

        Item {
            objectName: "replyBar"
            visible: root.controller.reply.replying
            Layout.fillWidth: true
            Layout.preferredHeight: 52

            Rectangle {
                id: stripe
                x: 12
                y: 8
                width: 3
                height: 44
                color: Theme.blue
            }
            Column {
                anchors.left: stripe.right
                anchors.leftMargin: 8
                anchors.right: cancelButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: stripe.verticalCenter
                spacing: 1
                Label {
                    objectName: "replyTitle"
                    width: parent.width
                    text: root.controller.reply.title
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    color: Theme.blue
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "replyPreview"
                    width: parent.width
                    text: root.controller.reply.preview
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                id: cancelButton
                objectName: "cancelReply"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: stripe.verticalCenter
                width: 28
                height: 28
                Accessible.name: "Bỏ trả lời"
                onClicked: root.controller.model.cancelReply()
                contentItem: SymbolIcon { name: "xmark.circle.fill"; color: Theme.secondaryLabel }
            }
        }

        RowLayout {
            objectName: "inputRow"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 8

            Loader {
                objectName: "toolsSlot"
                Layout.alignment: Qt.AlignBottom
                sourceComponent: root.toolsMenu
                visible: status === Loader.Ready
            }

            ToolButton {
                objectName: "photoButton"
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 38
                implicitHeight: 38
                Accessible.name: "Gửi ảnh"
                onClicked: photoPicker.open()
                contentItem: Item {
                    SymbolIcon { anchors.centerIn: parent; width: 24; height: 24; name: "photo.fill"; color: Theme.blue }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                implicitHeight: field.implicitHeight + 2
                radius: 20
                color: Theme.chatOther
                ComposerField {
                    id: field
                    objectName: "composerField"
                    x: 16
                    y: 1
                    width: parent.width - 32
                    placeholder: "Nhắn tin"
                    canSend: root.canSend
                    // Synchronised both ways by hand: the field writes its own text and focus, which would
                    // end a binding.
                    onTextChanged: root.draft = field.text
                    onFocusedChanged: root.focused = field.focused
                    onSend: root.sendDraft()
                }
            }

            ToolButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 38
                implicitHeight: 38
                enabled: root.canSend
                Accessible.name: "Gửi"
                onClicked: root.sendDraft()
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: "paperplane.fill"
                        color: root.canSend ? Theme.blue : Qt.rgba(0.56, 0.56, 0.58, 0.5)
                    }
                }
            }
        }
    }

    FileDialog {
        id: photoPicker
        title: "Gửi ảnh"
        nameFilters: ["Ảnh (*.jpg *.jpeg *.png *.heic *.heif *.webp *.gif *.bmp)"]
        fileMode: FileDialog.OpenFile
        onAccepted: root.controller.sendPhoto(selectedFile)
    }
}
