import QtQuick
import QtQuick.Controls
import Marovelle

// The account menu behind a person icon: the workspaces to switch to (when there are several), the
// signed-in e-mail, and sign-out.
ToolButton {
    id: root

    property AppSession session

    objectName: "workspaceMenuButton"
    focusPolicy: Qt.NoFocus
    implicitWidth: 44
    implicitHeight: 40
    Accessible.name: "Workspace"
    contentItem: SymbolIcon {
        name: "person.crop.circle"
        color: Theme.blue
        implicitWidth: 24
        implicitHeight: 24
    }
    onClicked: menu.open()

    readonly property alias menu: menu

    // The content depends on the session: the section only with two or more workspaces, the e-mail row
    // only once the profile is known.
    function refresh() {
        const several = root.session !== null && root.session.workspaceList.length >= 2
        header.visible = several
        header.height = several ? header.implicitHeight : 0
        list.listed = several
        list.rebuild()
        account.visible = root.session !== null && root.session.profile.userId !== ""
        account.height = account.visible ? account.implicitHeight : 0
    }

    Menu {
        id: menu
        objectName: "workspaceMenu"
        y: root.height

        onAboutToShow: root.refresh()

        Label {
            id: header
            objectName: "workspaceHeader"
            leftPadding: 12
            topPadding: 6
            bottomPadding: 4
            text: "Workspace"
            color: Theme.secondaryLabel
            font.pixelSize: 12
        }
        ShellMenuItem {
            id: account
            objectName: "accountRow"
            text: root.session ? root.session.profile.email : ""
            enabled: false
        }
        ShellMenuItem {
            objectName: "signOutRow"
            text: "Đăng xuất"
            symbol: "rectangle.portrait.and.arrow.right"
            destructive: true
            onTriggered: root.session.signOut()
        }
    }

    Connections {
        target: root.session
        function onProfileChanged() { if (menu.visible) root.refresh() }
    }

    WorkspaceList {
        id: list
        menu: menu
        session: root.session
        firstIndex: 1
        rebuildsItself: false
        onOutdated: root.refresh()
    }
}
