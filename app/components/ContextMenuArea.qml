import QtQuick

// Where a message row opens its context menu on the desktop: a secondary click, or a press held on the
// primary button. `requested` carries the point in the area's coordinates; the row builds and opens its menu.
Item {
    id: root

    property bool enabled: true

    signal requested(real x, real y)

    TapHandler {
        enabled: root.enabled
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.requested(point.position.x, point.position.y)
    }
    TapHandler {
        id: longPress
        enabled: root.enabled
        acceptedButtons: Qt.LeftButton
        onLongPressed: root.requested(longPress.point.position.x, longPress.point.position.y)
    }
}
