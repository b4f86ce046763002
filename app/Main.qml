import QtQuick
import QtQuick.Controls
import Marovelle

// The one window: the root view over the application's session.
ApplicationWindow {
    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Marovelle"
    color: Theme.barBackground
    font: Theme.bodyFont

    RootView {
        objectName: "rootView"
        anchors.fill: parent
        session: Session
    }
}
