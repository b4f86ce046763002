import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Marovelle

// The bottom of a chat screen, top to bottom: the upload bar while something uploads, the reply bar while a
// message is replied to, the chat's part above the input (the mention pop-up), and the input row: the chat's
// leading tools, the photo button, the text field and the send button. A member who may only read sees a
// one-line notice instead. Clicks inside keep the keyboard focus. The draft, the focus, the reply bar, the
// send, a cancelled reply and picked photos are the chat's composer state.
Item {
    id: root

    property ChatComposerState composer
    property bool canReply: true
    property string uploadLabel
    // The reply bar as a card on the screen's ground (else it spans the bar), with its cancel button's name.
    property bool replyBoxed: false
    property string cancelReplyName: "Bỏ trả lời"
    property Component above
    property Component leading
    // Several photos at once, or one.
    property bool picksSeveralPhotos: false

    readonly property string draft: root.composer ? root.composer.draft : ""
    readonly property bool focused: root.composer !== null && root.composer.focused
    readonly property bool canSend: root.composer !== null && root.composer.canSend

    implicitHeight: column.implicitHeight

    // A typed draft keeps its caret; one written from outside (a pick, a send emptying it, a draft given back)
    // replaces the field's text and puts the caret at the end.
    onDraftChanged: {
        if (field.text === draft)
            return
        field.text = draft
        Qt.callLater(root.caretToEnd) // qmllint disable type
    }
    onFocusedChanged: if (field.focused !== focused) field.focused = focused
    function send() {
        if (root.composer)
            root.composer.sendDraft()
    }
    function caretToEnd() {
        field.editor.cursorPosition = field.editor.length
    }

    KeyboardSafeZone {
        anchors.fill: parent
        visible: root.canReply
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        UploadProgressBar {
            objectName: "uploadBar"
            visible: root.composer !== null && root.composer.sending !== null && root.composer.sending.isUploading
            Layout.fillWidth: true
            progress: root.composer && root.composer.sending ? root.composer.sending.uploadProgress : 0
            label: root.uploadLabel
        }
        Label {
            objectName: "readOnlyNotice"
            visible: !root.canReply
            Layout.fillWidth: true
            padding: 12
            horizontalAlignment: Text.AlignHCenter
            text: "Bạn chỉ có quyền xem hội thoại này"
            font.pixelSize: 13
            color: Theme.secondaryLabel
            background: Rectangle { color: Theme.barBackground }
        }
        ReplyBar {
            objectName: "replyBar"
            visible: root.canReply && root.composer !== null && root.composer.replying
            Layout.fillWidth: true
            boxed: root.replyBoxed
            title: root.composer ? root.composer.replyTitle : ""
            preview: root.composer ? root.composer.replyPreview : ""
            cancelName: root.cancelReplyName
            onCancelled: if (root.composer) root.composer.cancelReply()
        }
        // Only as tall as the part while it shows itself.
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: item !== null && (item as Item).visible ? (item as Item).implicitHeight : 0
            visible: root.canReply
            sourceComponent: root.above
        }

        Rectangle {
            objectName: "inputRow"
            visible: root.canReply
            Layout.fillWidth: true
            implicitHeight: inputRow.implicitHeight + 12
            color: Theme.barBackground

            RowLayout {
                id: inputRow
                x: 8
                y: 6
                width: parent.width - 16
                spacing: 8

                Loader {
                    Layout.alignment: Qt.AlignBottom
                    sourceComponent: root.leading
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
                        // Not bound: the field writes its own text and focus, which would end a binding.
                        onTextChanged: if (root.composer && root.composer.draft !== field.text) root.composer.draft = field.text
                        onFocusedChanged: if (root.composer && root.composer.focused !== field.focused) root.composer.focused = field.focused
                        onSend: root.send()
                    }
                }
                ToolButton {
                    objectName: "sendButton"
                    Layout.alignment: Qt.AlignBottom
                    implicitWidth: 38
                    implicitHeight: 38
                    enabled: root.canSend
                    Accessible.name: "Gửi"
                    onClicked: root.send()
                    contentItem: Item {
                        SymbolIcon {
                            objectName: "sendIcon"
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
    }

    FileDialog {
        id: photoPicker
        objectName: "photoPicker"
        title: "Gửi ảnh"
        currentFolder: PickerFolders.pictures()
        fileMode: root.picksSeveralPhotos ? FileDialog.OpenFiles : FileDialog.OpenFile
        nameFilters: ["Ảnh (*.jpg *.jpeg *.png *.heic *.heif *.webp *.gif *.bmp)"]
        onAccepted: if (root.composer) root.composer.choosePhotos(photoPicker.selectedFiles)
    }
}
