import QtQuick
import QtQuick.Controls
import Marovelle

// Everything of a call over the window, driven by the call engine's flags: the bubble of a minimised call in
// the top-trailing corner of the wrapped content, the call screen over the whole window, the call account
// sheet and the microphone primer. It keeps no state of its own. The call screen refuses interactive
// closing (Escape) while the call is active, the primer always: only its buttons answer it.
Item {
    id: root

    // The wrapped content (the main view's).
    default property alias content: contentArea.data

    // Without a call engine (a build or test without calls) the overlay only shows the content.
    readonly property bool hasEngine: CallDialer.hasEngine
    readonly property bool callActive: hasEngine && CallEngine.isActive
    readonly property bool showsBubble: hasEngine && CallEngine.showingCall && CallEngine.isMinimized
    readonly property bool showsCall: hasEngine && CallEngine.showingCall && !CallEngine.isMinimized
    readonly property alias callPopup: callPopup
    readonly property alias infoPopup: infoPopup
    readonly property alias primerPopup: primerPopup
    readonly property var bubble: bubbleLoader.item

    // A primer still waiting when the overlay goes (sign-out removes the main view) counts as "later", so
    // the call set-up waiting for it ends.
    Component.onDestruction: if (hasEngine && CallEngine.showMicPrimer) CallEngine.answerMicPrimer(false)

    Item {
        id: contentArea
        anchors.fill: parent
    }

    // Made anew at each minimising, so that it starts at home; it springs in.
    Loader {
        id: bubbleLoader
        objectName: "bubbleLoader"
        anchors.top: parent.top
        anchors.right: parent.right
        z: 1
        active: root.showsBubble
        sourceComponent: MinimizedCallBubble {
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 500
                easing.type: Easing.OutBack
            }
        }
    }

    // The call screen over the whole window.
    Popup {
        id: callPopup
        objectName: "callScreenPopup"
        readonly property bool wanted: root.showsCall

        function follow() {
            if (wanted)
                open()
            else
                close()
        }

        onWantedChanged: follow()
        Component.onCompleted: follow()
        parent: Overlay.overlay
        focus: true
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        Overlay.modal: SheetDim {}
        closePolicy: root.callActive ? Popup.NoAutoClose : Popup.CloseOnEscape
        // Each sheet comes from its file while its popup shows: the start compiles none of them.
        contentItem: Loader {
            active: callPopup.visible
            source: "CallView.qml"
        }
        // Closed by the member (Escape after the call ended or failed): the same as closing the screen. A
        // screen taken away by the engine (minimised, or the call over) writes nothing back.
        onClosed: {
            if (wanted)
                CallEngine.dismiss()
        }
    }

    // The call account sheet, opened from the profile; closing it is all that it writes back.
    Popup {
        id: infoPopup
        objectName: "callInfoPopup"
        readonly property bool wanted: root.hasEngine && CallEngine.info.showing

        onWantedChanged: wanted ? open() : close()
        Component.onCompleted: if (wanted) open()
        parent: Overlay.overlay
        focus: true
        modal: true
        Overlay.modal: SheetDim {}
        padding: 0
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width : 520, 520)
        height: Math.min(parent ? parent.height : 560, Math.max(parent ? parent.height / 2 : 0, 560))
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        contentItem: Loader {
            active: infoPopup.visible
            source: "CallInfoSheet.qml"
            onLoaded: item.closeRequested.connect(infoPopup.close) // qmllint disable type
        }
        onClosed: if (root.hasEngine) CallEngine.info.showing = false
    }

    // The microphone primer: only its own buttons close it, and the engine clears its flag on the answer.
    Popup {
        id: primerPopup
        objectName: "micPrimerPopup"
        readonly property bool wanted: root.hasEngine && CallEngine.showMicPrimer

        onWantedChanged: wanted ? open() : close()
        Component.onCompleted: if (wanted) open()
        parent: Overlay.overlay
        focus: true
        modal: true
        Overlay.modal: SheetDim {}
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width : 520, 520)
        // Half the window, or what the sheet needs when that is more.
        height: Math.min(parent ? parent.height : 0, Math.max(parent ? parent.height / 2 : 0, implicitHeight))
        contentItem: Loader {
            active: primerPopup.visible
            source: "MicPrimerSheet.qml"
            onLoaded: item.closeRequested.connect(primerPopup.close) // qmllint disable type
        }
    }
}
