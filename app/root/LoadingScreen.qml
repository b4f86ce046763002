import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Until the session has decided whether a member is signed in: only the progress indicator.
Item {
    objectName: "loadingScreen"
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8
        WaitIndicator { Layout.alignment: Qt.AlignHCenter }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Đang tải…"
            color: Theme.secondaryLabel
        }
    }
}
