import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Marovelle

// The bottom area of an open internal chat, top to bottom: the upload bar ("Đang gửi…") while attachments
// upload, the reply banner while a message is replied to, the mention pop-up while the draft ends in a
// mention with candidates, and the input row: the attachment menu ("Chọn tệp", "Dán ảnh từ clipboard" when
// the clipboard holds a picture, "Tag đồng nghiệp (@)" in a group or a chat of two or more), the photo
// button (a file dialog for pictures, the first 10 kept), the text field and the send button. Clicks inside
// it keep the keyboard focus. It keeps nothing itself: the draft, mentions, focus, photos and the file
// chooser flag are the screen's composer state, sending is the chat model's.
//
// Properties:
//   composer  InternalComposerState owned by the chat screen (its chat is the open chat's model)
// The screen shows the file chooser while composer.importing is true, and the model's errors in its alert.
Rectangle {
    id: root

    property InternalComposerState composer
    readonly property InternalChatViewModel chat: root.composer ? root.composer.chat : null
    readonly property bool canSend: root.composer !== null && root.composer.canSend

    implicitHeight: column.implicitHeight
    color: "transparent"

    KeyboardSafeZone {
        anchors.fill: parent
    }

    Column {
        id: column
        width: root.width

        UploadProgressBar {
            objectName: "uploadBar"
            visible: root.chat !== null && root.chat.sending.isUploading
            width: parent.width
            progress: root.chat ? root.chat.sending.uploadProgress : 0
            label: "Đang gửi…"
        }
        ReplyBanner {
            objectName: "replyBanner"
            visible: root.composer !== null && root.composer.replying
            width: parent.width
            composer: root.composer
        }
        MentionPopup {
            objectName: "mentionPopup"
            visible: candidates.length > 0
            width: parent.width
            composer: root.composer
        }

        Rectangle {
            objectName: "inputRow"
            width: parent.width
            implicitHeight: inputRow.implicitHeight + 12
            color: Theme.barBackground

            Row {
                id: inputRow
                x: 8
                y: 6
                width: parent.width - 16
                spacing: 8

                ToolButton {
                    id: attachButton
                    objectName: "attachButton"
                    anchors.bottom: parent.bottom
                    implicitWidth: 38
                    implicitHeight: 38
                    Accessible.name: "Đính kèm"
                    onClicked: root.openAttachMenu()
                    contentItem: Item {
                        SymbolIcon { anchors.centerIn: parent; width: 26; height: 26; name: "plus.circle.fill"; color: Theme.blue }
                    }
                }
                ToolButton {
                    objectName: "photoButton"
                    anchors.bottom: parent.bottom
                    implicitWidth: 38
                    implicitHeight: 38
                    Accessible.name: "Gửi ảnh"
                    onClicked: photoPicker.open()
                    contentItem: Item {
                        SymbolIcon { anchors.centerIn: parent; width: 24; height: 24; name: "photo.fill"; color: Theme.blue }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: inputRow.width - 3 * 38 - 3 * inputRow.spacing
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
                        focused: root.composer !== null && root.composer.focused
                        // The field writes its own text and focus back into the screen's state. Its text is
                        // not bound to the draft: typing assigns it, which would end such a binding, and the
                        // field would keep what was sent. The draft is followed by hand below.
                        onTextChanged: if (root.composer && root.composer.draft !== field.text) root.composer.draft = field.text
                        onFocusedChanged: if (root.composer && root.composer.focused !== field.focused) root.composer.focused = field.focused
                        onSend: root.composer.sendDraft()
                    }
                }
                ToolButton {
                    objectName: "sendButton"
                    anchors.bottom: parent.bottom
                    implicitWidth: 38
                    implicitHeight: 38
                    enabled: root.canSend
                    Accessible.name: "Gửi"
                    onClicked: root.composer.sendDraft()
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

    // A typed draft keeps its caret; one written by a pick, the tag action or a send (emptied, or given back
    // after a failure) replaces the field's text and puts the caret at the end.
    Connections {
        target: root.composer
        function onDraftChanged() { root.followDraft() }
    }
    onComposerChanged: root.followDraft()
    Component.onCompleted: root.followDraft()
    function followDraft() {
        const draft = root.composer ? root.composer.draft : ""
        if (field.text === draft)
            return
        field.text = draft
        Qt.callLater(root.caretToEnd) // qmllint disable type
    }
    function caretToEnd() {
        field.editor.cursorPosition = field.editor.length
    }

    // The menu's items are decided when it opens: the paste item only while the clipboard holds a picture.
    function openAttachMenu() {
        const menu = attachMenuComponent.createObject(root, {
            offersPaste: root.composer.clipboardHasImages(),
            offersTag: root.composer.offersTag
        })
        // The linter knows the made menu only as a QObject.
        menu.popup(attachButton, 0, -menu.implicitHeight) // qmllint disable type
    }

    Component {
        id: attachMenuComponent
        Menu {
            id: attachMenu
            objectName: "attachMenu"
            property bool offersPaste
            property bool offersTag
            onClosed: attachMenu.destroy()
            Component.onCompleted: {
                attachMenu.addItem(attachItem.createObject(attachMenu.contentItem, { kind: "chooseFile", text: "Chọn tệp" }))
                if (attachMenu.offersPaste)
                    attachMenu.addItem(attachItem.createObject(attachMenu.contentItem, { kind: "pasteImages", text: "Dán ảnh từ clipboard" }))
                if (attachMenu.offersTag)
                    attachMenu.addItem(attachItem.createObject(attachMenu.contentItem, { kind: "tagColleague", text: "Tag đồng nghiệp (@)" }))
            }
        }
    }
    Component {
        id: attachItem
        MenuItem {
            id: attachEntry
            // MenuItem's own `action` is final: the item's kind goes by another name.
            property string kind
            objectName: attachEntry.kind
            onTriggered: {
                if (attachEntry.kind === "chooseFile")
                    root.composer.importing = true
                else if (attachEntry.kind === "pasteImages")
                    root.composer.pasteImages()
                else
                    root.composer.tag()
            }
        }
    }

    FileDialog {
        id: photoPicker
        objectName: "photoPicker"
        title: "Gửi ảnh"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Ảnh (*.jpg *.jpeg *.png *.heic *.heif *.webp *.gif *.bmp)"]
        onAccepted: root.composer.choosePhotos(photoPicker.selectedFiles)
    }
}
