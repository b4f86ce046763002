import QtQuick

// The 1-point marker after the last row of a chat's list (the list's footer): the jump-to-newest button
// measures its bottom edge, and every scroll to the newest message ends at it.
Item {
    objectName: "bottom"
    width: ListView.view ? ListView.view.width : 0
    height: 1
}
