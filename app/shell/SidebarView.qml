import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The wide window's navigation column: the product name with the workspace chip and the entries with their
// badges, or, as a narrow rail, the logo, the workspace menu and the entries as icons. It shows exactly the
// entries it is given, in their order.
Rectangle {
    id: root

    // SidebarItemModel: the entries, in display order.
    property var items
    property int selection
    property bool rail: false
    property bool showToggle: true
    property AppSession session

    signal selected(int tag)
    signal toggled()

    color: Theme.barBackground

    readonly property alias railMenu: railMenu

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: root.rail ? 6 : 8
        anchors.rightMargin: root.rail ? 6 : 8
        spacing: 4

        // The full sidebar's header.
        RowLayout {
            visible: !root.rail
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 20
            Label {
                objectName: "productName"
                text: "Marovelle"
                color: Theme.blue
                font.pixelSize: 26
                font.weight: Font.ExtraBold
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            SidebarToggle {
                objectName: "collapseButton"
                visible: root.showToggle
                expand: false
                onClicked: root.toggled()
            }
        }
        WorkspaceChip {
            visible: !root.rail && root.session !== null && root.session.workspaceName !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            Layout.bottomMargin: 10
            session: root.session
            name: root.session ? root.session.workspaceName : ""
        }

        // The rail's header.
        SymbolIcon {
            visible: root.rail
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 18
            Layout.bottomMargin: 6
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            name: "bubble.left.and.bubble.right.fill"
            color: Theme.blue
        }
        SidebarToggle {
            objectName: "expandButton"
            visible: root.rail && root.showToggle
            Layout.alignment: Qt.AlignHCenter
            expand: true
            onClicked: root.toggled()
        }
        ToolButton {
            id: railMenuButton
            objectName: "railWorkspaceMenu"
            visible: root.rail
            enabled: root.session !== null && root.session.workspaceList.length >= 2
            focusPolicy: Qt.NoFocus
            flat: true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 44
            Layout.preferredHeight: 36
            Layout.bottomMargin: 6
            Accessible.name: "Workspace"
            contentItem: SymbolIcon {
                name: "building.2"
                color: Theme.secondaryLabel
                implicitWidth: 18
                implicitHeight: 18
            }
            onClicked: railMenu.open()

            Menu {
                id: railMenu
                objectName: "railMenu"
                x: railMenuButton.width
                onAboutToShow: railList.rebuild()
            }
            WorkspaceList {
                id: railList
                menu: railMenu
                session: root.session
            }
        }

        // A Column, not the layout itself, holds the repeated rows (Qt 6.4 layouts can keep a removed
        // delegate); the rows take the layout's width.
        Column {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                objectName: "rows"
                model: root.items
                delegate: SidebarRow {
                    width: column.width
                    rail: root.rail
                    selected: root.selection === tag
                    onClicked: root.selected(tag)
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
