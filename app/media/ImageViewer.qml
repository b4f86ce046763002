import QtQuick
import QtQuick.Controls
import Marovelle

// One remote picture alone on black, fitted to the screen, with pinch zoom, a double tap back to the fitted
// size and a close button. The chat screens present it full screen and close it on closeRequested. Each
// presentation starts at the fitted size.
Rectangle {
    id: root

    property url source

    signal closeRequested()

    color: "black"

    ImageZoom {
        id: zoom
    }

    CachedImage {
        id: picture
        objectName: "picture"

        property bool animatingReset: false

        anchors.fill: parent
        source: root.source
        fillMode: CachedImage.PreserveAspectFit
        // Scales around its centre; there is no panning.
        scale: zoom.scale

        Behavior on scale {
            enabled: picture.animatingReset
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
                onRunningChanged: if (!running) picture.animatingReset = false
            }
        }

        // The gestures belong to the loaded picture only.
        PinchHandler {
            id: pinch
            target: null
            enabled: picture.phase === CachedImage.Success
            onActiveScaleChanged: if (active) zoom.pinchUpdated(activeScale)
            onActiveChanged: if (!active) zoom.pinchFinished()
        }

        // A MouseArea rather than a TapHandler: it also gets the double click that Qt makes of two quick
        // taps on a touch screen.
        MouseArea {
            anchors.fill: parent
            enabled: picture.phase === CachedImage.Success
            onDoubleClicked: {
                picture.animatingReset = picture.scale !== 1
                zoom.reset()
            }
        }
    }

    BusyIndicator {
        objectName: "spinner"
        anchors.top: parent.top
        anchors.right: parent.right
        visible: picture.phase === CachedImage.Empty
        running: visible
        // Styles tint the spinner with one of these.
        palette.dark: "white"
        palette.text: "white"
    }

    Row {
        objectName: "failure"
        anchors.top: parent.top
        anchors.right: parent.right
        spacing: 6
        visible: picture.phase === CachedImage.Failure

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "photo.badge.exclamationmark"
            color: "white"
            width: failureText.font.pixelSize * 1.2
            height: width
        }

        Text {
            id: failureText
            text: "Không tải được ảnh"
            color: "white"
            font: Theme.bodyFont
        }
    }

    AbstractButton {
        objectName: "close"
        anchors.top: parent.top
        anchors.right: parent.right
        padding: 16
        focusPolicy: Qt.NoFocus
        Accessible.name: "Đóng"
        contentItem: SymbolIcon {
            implicitWidth: 22
            implicitHeight: 22
            name: "xmark.circle.fill"
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        onClicked: root.closeRequested()
    }
}
