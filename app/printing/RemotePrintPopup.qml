import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The remote print job's progress and outcome over the whole window. Hidden, it lets every touch through;
// shown, it takes them all. A tap on the backdrop closes a finished job's card; a printing one stays.
Item {
    id: root
    objectName: "remotePrintPopup"

    // The coordinator whose phase is shown (the application's, unless a test hands its own).
    property var coordinator: RemotePrintCoordinator
    readonly property string phase: coordinator ? coordinator.phaseName : ""

    anchors.fill: parent
    visible: phase !== ""
    z: 1000

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)
        MouseArea {
            anchors.fill: parent
            onClicked: root.coordinator.close()
        }
    }

    Rectangle {
        id: card
        objectName: "card"
        anchors.centerIn: parent
        width: Math.min(root.width - 32, 300)
        height: column.implicitHeight + 48
        radius: 16
        color: Qt.rgba(0.97, 0.97, 0.97, 0.94)
        scale: root.visible ? 1 : 0.9
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        MouseArea { anchors.fill: parent } // the card's own taps do not reach the backdrop

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12

            BusyIndicator {
                visible: root.phase === "printing"
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                visible: root.phase === "done"
                text: "✔"
                color: "#34c759"
                font.pixelSize: 44
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                visible: root.phase === "failed"
                text: "⚠"
                color: "#ff9500"
                font.pixelSize: 40
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "headline"
                textFormat: Text.PlainText
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                text: root.phase === "printing" ? "Đang in " + root.coordinator.orderLabel + "…"
                    : root.phase === "done" ? "Đã in " + root.coordinator.orderLabel
                    : root.phase === "failed" ? "Không in được " + root.coordinator.orderLabel : ""
            }
            Label {
                objectName: "requester"
                visible: root.phase === "printing" && root.coordinator.requestedBy !== ""
                textFormat: Text.PlainText
                text: "Yêu cầu từ " + root.coordinator.requestedBy
                color: Theme.secondaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "failure"
                visible: root.phase === "failed"
                textFormat: Text.PlainText
                text: root.coordinator ? root.coordinator.message : ""
                color: Theme.secondaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button {
                objectName: "closeButton"
                visible: root.phase === "failed"
                text: "Đóng"
                highlighted: true
                Layout.alignment: Qt.AlignHCenter
                onClicked: root.coordinator.close()
            }
        }
    }
}
