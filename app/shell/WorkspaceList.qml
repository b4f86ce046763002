import QtQuick
import QtQuick.Controls
import Marovelle

// Fills a menu with one entry per workspace of the session, in order, the selected one marked; choosing an
// entry selects that workspace (also the one already selected). While the menu is open, a change of the
// workspaces or of the selection rebuilds the entries (or tells the owner, see `rebuildsItself`), so that the
// mark follows.
QtObject {
    id: root

    required property Menu menu
    property AppSession session
    // Where the entries start in the menu.
    property int firstIndex: 0
    // False leaves the menu without entries of this list.
    property bool listed: true
    // While the menu is open a change of the session's workspaces rebuilds the entries. An owner whose own
    // rows depend on the session too (the workspace menu) turns this off and refreshes on `outdated`.
    property bool rebuildsItself: true
    signal outdated()
    // Entries made by this list, so that a rebuild removes only its own.
    property var entries: []

    readonly property Component entry: Component {
        ShellMenuItem {
            property string workspaceId
            // The menu goes before the window changes under it.
            onTriggered: {
                root.menu.close()
                root.session.selectWorkspace(workspaceId)
            }
        }
    }

    function followSession() {
        if (!menu.visible)
            return
        if (rebuildsItself)
            rebuild()
        outdated()
    }

    function rebuild() {
        for (const old of entries) {
            menu.removeItem(old)
            old.destroy()
        }
        const made = []
        const list = session && listed ? session.workspaceList : []
        for (let i = 0; i < list.length; ++i) {
            const item = entry.createObject(null, {
                workspaceId: list[i].id,
                text: list[i].name,
                symbol: list[i].id === session.workspaceId ? "checkmark" : "",
                objectName: "workspace-" + list[i].id
            })
            menu.insertItem(firstIndex + i, item)
            made.push(item)
        }
        entries = made
    }

    readonly property Connections watcher: Connections {
        target: root.session
        function onWorkspacesChanged() { root.followSession() }
        function onWorkspaceChanged() { root.followSession() }
    }
}
