import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The slim bar above a chat's composer while a picture or file uploads: the indicator and the label with
// the percentage ("Đang gửi ảnh… 42%").
Rectangle {
    id: root

    property real progress: 0
    property string label

    implicitHeight: row.implicitHeight + 12
    color: Theme.barBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 10

        // The indicator: a track filled in the accent colour up to the clamped fraction.
        Rectangle {
            objectName: "uploadIndicator"
            Layout.fillWidth: true
            implicitHeight: 4
            radius: 2
            color: Qt.rgba(0, 0, 0, 0.1)
            Rectangle {
                width: parent.width * UploadProgress.fraction(root.progress)
                height: parent.height
                radius: 2
                color: Theme.blue
            }
        }
        Label {
            objectName: "uploadLabel"
            text: UploadProgress.text(root.label, root.progress)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Theme.secondaryLabel
        }
    }
}
