import QtQuick

// Keeps the reader's place in a chat's list while rows come or go above it (an older page arriving at the
// top): the first row on screen stays where it was on screen. A ListView alone moves its rows on such a change
// or not depending on which rows it happens to have made (rows at the very top are pushed down, rows further
// down stay), and that differs with the speed of the machine. So the place is noted before the model changes,
// followed through the model's signals, and put back as soon as the list has taken the change in, before the
// next frame is drawn. While the list follows its end there is no place to keep: `active` is false then.
Item {
    id: root

    required property ListView list
    property bool active: true

    // The row the place hangs on, as the rows stand now, and how far below the top of the view its top was;
    // -1 while nothing is to be kept.
    property int anchorIndex: -1
    property real anchorOffset: 0

    visible: false

    // The top of the view may fall on the header or on the spacing between two rows.
    function firstRowOnScreen() {
        for (let dy = 0; dy < root.list.height; dy += 2) {
            const index = root.list.indexAt(root.list.width / 2, root.list.contentY + dy)
            if (index >= 0)
                return index
        }
        return -1
    }

    function note() {
        if (!root.active || root.anchorIndex >= 0)
            return
        const index = root.firstRowOnScreen()
        const item = index >= 0 ? root.list.itemAtIndex(index) : null
        if (item === null)
            return
        root.anchorIndex = index
        root.anchorOffset = item.y - root.list.contentY
    }

    // Right away when the list has already seen the change (its model counts as many rows as the list), else
    // once the list's own handling of the model's signal has run.
    function settle() {
        if (root.anchorIndex < 0)
            return
        if (root.list.count === root.list.model.rowCount())
            root.putBack()
        else
            afterChange.restart()
    }

    function putBack() {
        const index = root.anchorIndex
        root.anchorIndex = -1
        if (index < 0 || index >= root.list.count || !root.active)
            return
        root.list.forceLayout()
        let item = root.list.itemAtIndex(index)
        if (item === null) {
            // Pushed out of the made rows: bring it back first, then correct by what is left.
            root.list.positionViewAtIndex(index, ListView.Beginning)
            item = root.list.itemAtIndex(index)
            if (item === null)
                return
        }
        root.list.contentY += item.y - root.list.contentY - root.anchorOffset
    }

    Connections {
        target: root.list.model
        ignoreUnknownSignals: true

        function onRowsAboutToBeInserted() { root.note() }
        function onRowsInserted(parent, first, last) {
            if (root.anchorIndex >= first)
                root.anchorIndex += last - first + 1
            root.settle()
        }
        function onRowsAboutToBeRemoved(parent, first, last) {
            root.note()
            if (root.anchorIndex > last) {
                root.anchorIndex -= last - first + 1
            } else if (root.anchorIndex >= first) {
                // The row itself goes (a day label that the older page makes redundant): the place hangs on
                // the row after it, where that row is now.
                const next = root.list.itemAtIndex(last + 1)
                if (next === null) {
                    root.anchorIndex = -1
                    return
                }
                root.anchorIndex = first
                root.anchorOffset = next.y - root.list.contentY
            }
        }
        function onRowsRemoved() { root.settle() }
        // A reordering or a reset leaves no row to hang on.
        function onRowsAboutToBeMoved() { root.anchorIndex = -1 }
        function onModelAboutToBeReset() { root.anchorIndex = -1 }
    }

    Timer {
        id: afterChange
        interval: 0
        onTriggered: root.putBack()
    }
}
