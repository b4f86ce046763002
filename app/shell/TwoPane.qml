import QtQuick
import QtQuick.Layouts

// A list column of fixed width beside a detail area with a hairline between them. Extra width goes to the
// detail area only; both take the full height.
Item {
    id: root

    property real listWidth: 360
    // The narrowest detail pane that still holds a chat with its composer; the main view turns compact
    // before the window gets narrower than the rail, the list and this.
    readonly property real detailMinimumWidth: 360
    property Component list
    property Component detail

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            objectName: "listPane"
            Layout.preferredWidth: root.listWidth
            Layout.minimumWidth: root.listWidth
            Layout.maximumWidth: root.listWidth
            Layout.fillHeight: true
            sourceComponent: root.list
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: "#c6c6c8"
        }
        Loader {
            objectName: "detailPane"
            Layout.fillWidth: true
            Layout.minimumWidth: root.detailMinimumWidth
            Layout.fillHeight: true
            sourceComponent: root.detail
        }
    }
}
