import QtQuick

// Keeps the reader's place in a chat's list while rows come or go above it (an older page arriving at the
// top): the first row on screen stays at the same place on screen. How far a list moves its rows on such a
// change depends on which rows it happens to have made (a row at the very top gets pushed down, one further
// down stays), which differs between a slow and a fast build; so the place is noted before the change,
// followed through the model's signals, and put back once the change is laid out. A list that follows its end
// has no place to keep: `active` is false then.
Item {
    id: root

    required property ListView list
    property bool active: true

    // The row the reader's place hangs on (its index as the rows stand now) and how far below the top of the
    // view its top was; -1 while nothing is to be kept.
    property int anchorIndex: -1
    property real anchorOffset: 0

    visible: false

    function firstRowOnScreen() {
        // The top of the view may fall on the header or between two rows (they lie the list's spacing apart).
        for (let dy = 0; dy < root.list.height; ++dy) {
            const index = root.list.indexAt(root.list.width / 2, root.list.contentY + dy)
            if (index >= 0)
                return index
        }
        return -1
    }

    function note() {
        if (!root.active || root.anchorIndex >= 0)
            return
        const index = firstRowOnScreen()
        const item = index >= 0 ? root.list.itemAtIndex(index) : null
        if (item === null)
            return
        root.anchorIndex = index
        root.anchorOffset = item.y - root.list.contentY
    }

    function putBack() {
        const index = root.anchorIndex
        root.anchorIndex = -1
        if (index < 0 || index >= root.list.count || !root.active)
            return
        root.list.positionViewAtIndex(index, ListView.Beginning)
        root.list.contentY -= root.anchorOffset
    }

    Connections {
        target: root.list.model
        function onRowsAboutToBeInserted(parent, first, last) { root.note() }
        function onRowsInserted(parent, first, last) {
            if (root.anchorIndex >= first)
                root.anchorIndex += last - first + 1
            afterLayout.restart()
        }
        function onRowsAboutToBeRemoved(parent, first, last) {
            root.note()
            if (root.anchorIndex > last) {
                root.anchorIndex -= last - first + 1
            } else if (root.anchorIndex >= first) {
                // The row itself goes (a day label that an older page makes redundant): the place hangs on
                // the row after it from now on, where that row is now.
                const next = root.list.itemAtIndex(last + 1)
                if (next !== null)
                    root.anchorOffset = next.y - root.list.contentY
                root.anchorIndex = first
            }
            afterLayout.restart()
        }
    }

    // After the list has taken the change in (its own handling of the model's signals comes first), before
    // the next frame is drawn.
    Timer {
        id: afterLayout
        interval: 0
        onTriggered: root.putBack()
    }
}
