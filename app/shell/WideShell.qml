import QtQuick
import QtQuick.Layouts
import Marovelle

// The wide window's frame: the sidebar (or, below 900 wide or when the user collapsed it, the rail), a
// hairline, and the content filling the rest. The user's choice survives relaunches; a narrow window forces
// the rail without touching that choice.
Item {
    id: root

    property var items
    property int selection
    property AppSession session
    // Given by the test; the app uses the user's own preferences.
    property SidebarPreferences preferences: SidebarPreferences {}
    default property alias content: contentArea.data

    signal selected(int tag)

    readonly property bool narrow: width < 900
    readonly property bool rail: narrow || preferences.collapsed
    property bool toggling: false

    Timer {
        id: toggleEnd
        interval: 250
        onTriggered: root.toggling = false
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SidebarView {
            id: sidebar
            objectName: "sidebar"
            Layout.fillHeight: true
            Layout.preferredWidth: root.rail ? 76 : 232
            items: root.items
            selection: root.selection
            rail: root.rail
            showToggle: !root.narrow
            session: root.session
            onSelected: tag => root.selected(tag)
            onToggled: {
                root.toggling = true
                root.preferences.toggle()
                toggleEnd.restart()
            }

            Behavior on Layout.preferredWidth {
                // Only the user's own toggle animates; crossing the width threshold does not.
                enabled: root.toggling
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: "#c6c6c8"
        }
        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
