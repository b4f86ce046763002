import QtQuick
import QtQuick.Controls

// Fusion's stepper with its arrows drawn as text: Fusion's tinted arrow pictures each make a texture of their own,
// which Qt 6.4 leaves behind when a cart line goes with its sheet.
SpinBox {
    id: box

    up.indicator: StepArrow {
        y: 1
        pointsUp: true
        pressed: box.up.pressed
    }
    down.indicator: StepArrow {
        y: box.height - height - 1
        pointsUp: false
        pressed: box.down.pressed
    }

    // One arrow, in Fusion's place and size.
    component StepArrow: Rectangle {
        property bool pointsUp
        property bool pressed
        x: box.mirrored ? 1 : box.width - width - 1
        height: box.height / 2 - 1
        implicitWidth: 16
        implicitHeight: 10
        radius: 1.7
        color: pressed ? Qt.darker(box.palette.button, 1.1) : "transparent"
        Text {
            anchors.centerIn: parent
            text: parent.pointsUp ? "▴" : "▾"
            font.pixelSize: 11
            color: box.palette.buttonText
            opacity: box.enabled ? 1.0 : 0.5
        }
    }
}
