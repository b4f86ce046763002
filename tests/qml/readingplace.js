.pragma library

// Where the member is reading in a chat's list, for the tests of an older page arriving above.

// The first message row on screen (its top may lie above the view): its message and its top in the view.
function firstOnScreen(view, isMessage) {
    for (let y = 0; y < view.height; y += 2) {
        const item = view.itemAtIndex(view.indexAt(view.width / 2, view.contentY + y))
        if (item !== null && isMessage(item))
            return { id: item.messageId, y: item.mapToItem(view, 0, 0).y }
    }
    return null
}

// The made row of a message, or null.
function rowOf(view, id, isMessage) {
    for (let i = 0; i < view.count; ++i) {
        const item = view.itemAtIndex(i)
        if (item !== null && isMessage(item) && item.messageId === id)
            return item
    }
    return null
}
