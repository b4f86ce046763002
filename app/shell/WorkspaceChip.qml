import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The selected workspace's name with a chevron, opening the list of the user's workspaces to switch to.
// Disabled with fewer than two workspaces.
Button {
    id: root

    property AppSession session
    property string name

    objectName: "workspaceChip"
    focusPolicy: Qt.NoFocus
    flat: true
    enabled: session !== null && session.workspaceList.length >= 2
    Accessible.name: name
    onClicked: menu.open()

    readonly property alias menu: menu

    contentItem: RowLayout {
        spacing: 6
        Label {
            Layout.fillWidth: true
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        SymbolIcon {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            name: "chevron.down"
            color: Theme.secondaryLabel
        }
    }
    background: Rectangle {
        radius: 8
        color: Theme.chatOther
    }

    Menu {
        id: menu
        objectName: "workspaceChipMenu"
        y: root.height
        onAboutToShow: list.rebuild()
    }

    WorkspaceList {
        id: list
        menu: menu
        session: root.session
    }
}
