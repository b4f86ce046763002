import QtQuick
import QtQuick.Controls
import Marovelle

// The inbox header's capsule naming the current workspace; with two or more workspaces it opens the list
// of them (the current one checked) to switch, otherwise it is disabled. At most 190 wide: a long name is cut.
AbstractButton {
    id: root

    property AppSession session
    property string name
    readonly property bool switchable: session !== null && session.workspaceList.length >= 2
    readonly property alias menu: menu

    objectName: "inboxWorkspaceChip"
    focusPolicy: Qt.NoFocus
    enabled: switchable
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    implicitWidth: Math.min(190, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: name
    onClicked: menu.open()

    contentItem: Row {
        spacing: 4
        clip: true
        Label {
            objectName: "chipName"
            width: Math.min(implicitWidth, 190 - root.leftPadding - root.rightPadding
                            - (root.switchable ? 16 : 0))
            text: root.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        SymbolIcon {
            objectName: "chevron"
            visible: root.switchable
            width: 12
            height: 12
            y: (parent.height - height) / 2
            name: "chevron.down"
            color: "black"
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.chatOther
    }

    Menu {
        id: menu
        objectName: "inboxWorkspaceMenu"
        y: root.height
        onAboutToShow: list.rebuild()
    }

    WorkspaceList {
        id: list
        menu: menu
        session: root.session
    }
}
