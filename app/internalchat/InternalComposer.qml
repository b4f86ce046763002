import QtQuick
import QtQuick.Controls
import Marovelle

// The bottom of an open internal chat: the upload bar ("Đang gửi…") while attachments upload, the reply card
// while a message is replied to, the mention pop-up while the draft ends in a mention with candidates, and the
// input row led by the attachment menu ("Chọn tệp", "Dán ảnh từ clipboard" when the clipboard holds a picture,
// "Tag đồng nghiệp (@)" in a group or a chat of two or more); the photo button takes up to 10 pictures. It
// keeps nothing itself: the draft, mentions, focus, photos and the file chooser flag are the screen's
// composer state, sending is the chat model's.
//
// Properties:
//   composer  InternalComposerState owned by the chat screen (its chat is the open chat's model)
// The screen shows the file chooser while composer.importing is true, and the model's errors in its alert.
ComposerFrame {
    id: root

    readonly property InternalComposerState internal: root.composer as InternalComposerState

    uploadLabel: "Đang gửi…"
    replyBoxed: true
    cancelReplyName: "Hủy trả lời"
    picksSeveralPhotos: true

    above: MentionPopup {
        objectName: "mentionPopup"
        visible: candidates.length > 0
        composer: root.internal
    }

    leading: ToolButton {
        id: attachButton
        objectName: "attachButton"
        implicitWidth: 38
        implicitHeight: 38
        Accessible.name: "Đính kèm"
        onClicked: root.openAttachMenu(attachButton)
        contentItem: Item {
            SymbolIcon { anchors.centerIn: parent; width: 26; height: 26; name: "plus.circle.fill"; color: Theme.blue }
        }
    }

    // The menu's items are decided when it opens: the paste item only while the clipboard holds a picture.
    function openAttachMenu(button: Item) {
        const menu = attachMenuComponent.createObject(root, {
            offersPaste: root.internal.clipboardHasImages(),
            offersTag: root.internal.offersTag
        })
        // The linter knows the made menu only as a QObject.
        menu.popup(button, 0, -menu.implicitHeight) // qmllint disable type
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
                    root.internal.importing = true
                else if (attachEntry.kind === "pasteImages")
                    root.internal.pasteImages()
                else
                    root.internal.tag()
            }
        }
    }
}
