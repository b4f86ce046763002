import QtQuick
import QtQuick.Controls

// The progress indicator of a wait that mostly ends at once (the start's sign-in check, a list's first page): it
// shows once the wait has lasted a third of a second, so that a quick answer flashes no spinner, and its
// animation takes no frames from what the answer brings.
BusyIndicator {
    id: root

    // Whether the wait is under way.
    property bool waiting: true

    visible: waiting && !delay.running
    running: visible

    Timer {
        id: delay
        interval: 333
        running: root.waiting
    }
}
