import QtQuick

// A screen made from its file the first time it is asked for: a file named only by its address is compiled when
// it is loaded, not with the file that names it, so the start compiles what it shows and no screen behind a tab
// that was never opened.
//
// `screen` names the file and the screen's inputs in one value, so that a change of both (another phase,
// another tab) is one change: a new file makes a new screen with the inputs as its first values (there for its
// Component.onCompleted); the same file with other inputs gives the screen on show the new values, as bindings
// would.
Loader {
    id: root

    // { file: a file relative to the module's root ("orders/OrdersScreen.qml"), inputs: property name → value },
    // usually a binding over the caller's values; without a file, no screen.
    property var screen: ({})

    property string shownFile

    onScreenChanged: show()
    Component.onCompleted: show()

    function show() {
        const file = root.screen && root.screen.file ? root.screen.file : ""
        const inputs = root.screen && root.screen.inputs ? root.screen.inputs : {}
        if (file !== root.shownFile) {
            root.shownFile = file
            if (file === "")
                root.source = ""
            else
                root.setSource(Qt.resolvedUrl("../" + file), inputs)
        } else if (root.item) {
            for (const name in inputs)
                root.item[name] = inputs[name]
        }
    }
}
