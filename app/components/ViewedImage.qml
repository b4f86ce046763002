import QtQuick
import QtQuick.Controls
import Marovelle

// One remote picture of a chat shown full window in the image viewer: open while `url` is set; closing the
// viewer (its button, or Escape: the viewer takes the keyboard while it is open) sets it back to empty.
Popup {
    id: root

    property string url

    objectName: "viewedImage"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    Overlay.modal: SheetDim {}
    onUrlChanged: {
        if (root.url !== "")
            root.open()
        else
            root.close()
    }
    onClosed: root.url = ""

    contentItem: ImageViewer {
        source: root.url
        onCloseRequested: root.close()
    }
}
