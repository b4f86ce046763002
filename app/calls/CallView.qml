import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The full-window call screen: who is called, how far the call has got, the talk timer once it is answered,
// and the controls (minimise, mute, loudspeaker, hang up; "Đóng" and "Gọi lại" after a failure). Everything
// it shows is the call engine's, and every control is an engine operation; the phase alone decides what is
// on screen.
Item {
    id: root
    objectName: "callView"

    readonly property string phase: CallEngine.phase
    readonly property bool active: CallEngine.isActive
    readonly property bool connected: phase === "connected"
    readonly property bool failed: phase === "failed"
    readonly property alias timer: timer

    CallTalkTimer {
        id: timer
        connectedAt: CallEngine.connectedAt
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0.07, 0.12, 0.22, 1) }
            GradientStop { position: 1.0; color: Qt.rgba(0.02, 0.05, 0.12, 1) }
        }
    }

    // A wide control of the failed call, drawn here rather than by the style: the style's panel ignores a
    // translucent fill and its text colour ignores the highlight, which left white on white and black on blue.
    component CallTextButton: AbstractButton {
        id: wide
        property color fill: Qt.rgba(1, 1, 1, 0.18)
        implicitHeight: 44
        Accessible.name: wide.text
        contentItem: Label {
            objectName: "buttonTitle"
            text: wide.text
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 12
            color: wide.fill
            opacity: wide.down ? 0.7 : 1
        }
    }

    // A round control with its caption; only its colours show whether it is on.
    component CallRoundButton: Column {
        id: round
        property string symbol
        property string caption
        property bool on: false
        signal clicked()
        spacing: 6

        AbstractButton {
            objectName: round.objectName + "Button"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60
            Accessible.name: round.caption
            background: Rectangle {
                radius: width / 2
                color: round.on ? "white" : Qt.rgba(1, 1, 1, 0.18)
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: round.symbol
                    color: round.on ? "black" : "white"
                }
            }
            onClicked: round.clicked()
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: round.caption
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: 44
            AbstractButton {
                objectName: "minimizeButton"
                visible: root.active
                implicitWidth: 44
                implicitHeight: 44
                Accessible.name: "Thu nhỏ cuộc gọi"
                background: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, 0.18)
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "chevron.down"
                        color: "white"
                    }
                }
                onClicked: CallEngine.minimize()
            }
            Item { Layout.fillWidth: true }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 24 }

        AvatarView {
            objectName: "callAvatar"
            Layout.alignment: Qt.AlignHCenter
            name: CallEngine.name
            size: 112
        }

        Label {
            objectName: "callName"
            Layout.fillWidth: true
            text: CallEngine.name
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 30
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }

        Label {
            objectName: "callNumber"
            Layout.fillWidth: true
            text: CallDialer.pretty(CallEngine.number)
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
        }

        // The status line of the phase.
        Item {
            objectName: "statusLine"
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: status.implicitHeight

            Loader {
                id: status
                width: parent.width
                sourceComponent: {
                    switch (root.phase) {
                    case "connecting": return connectingLine
                    case "calling":
                    case "ringing":
                    case "ended": return plainLine
                    case "connected": return timer.text !== "" ? timerLine : null
                    case "failed": return failureLine
                    }
                    return null
                }
            }
        }

        Item { Layout.fillHeight: true }

        // The controls: "Đóng" and "Gọi lại" after a failure, else mute and loudspeaker over the red button.
        RowLayout {
            objectName: "failedControls"
            visible: root.failed
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 14
            CallTextButton {
                objectName: "closeButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Đóng"
                onClicked: CallEngine.dismiss()
            }
            CallTextButton {
                objectName: "callAgainButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Gọi lại"
                fill: Theme.blue
                onClicked: CallEngine.requestCall(CallEngine.number, CallEngine.name)
            }
        }

        ColumnLayout {
            objectName: "callControls"
            visible: !root.failed
            Layout.alignment: Qt.AlignHCenter
            spacing: 0

            Row {
                objectName: "roundButtons"
                Layout.alignment: Qt.AlignHCenter
                spacing: 40
                enabled: root.connected
                opacity: root.connected ? 1.0 : 0.4
                CallRoundButton {
                    objectName: "mute"
                    symbol: "mic.slash.fill"
                    caption: "Tắt tiếng"
                    on: CallEngine.isMuted
                    onClicked: CallEngine.toggleMute()
                }
                CallRoundButton {
                    objectName: "speaker"
                    symbol: "speaker.wave.3.fill"
                    caption: "Loa ngoài"
                    on: CallEngine.isSpeaker
                    onClicked: CallEngine.toggleSpeaker()
                }
            }

            AbstractButton {
                objectName: "redButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                implicitWidth: 72
                implicitHeight: 72
                Accessible.name: root.active ? "Kết thúc cuộc gọi" : "Đóng"
                background: Rectangle {
                    radius: width / 2
                    color: "#ff3b30"
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        name: "phone.down.fill"
                        color: "white"
                    }
                }
                onClicked: root.active ? CallEngine.hangUp() : CallEngine.dismiss()
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 30 }
    }

    Component {
        id: connectingLine
        Row {
            spacing: 6
            // Centred in the line.
            x: (parent ? parent.width - width : 0) / 2
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 17
                height: 17
                name: "antenna.radiowaves.left.and.right"
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Label {
                objectName: "statusText"
                text: "Đang kết nối tổng đài…"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 17
            }
        }
    }
    Component {
        id: plainLine
        Label {
            objectName: "statusText"
            text: root.phase === "calling" ? "Đang gọi…" : root.phase === "ringing" ? "Đang đổ chuông…"
                                                                                    : "Cuộc gọi đã kết thúc"
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 17
            horizontalAlignment: Text.AlignHCenter
        }
    }
    Component {
        id: timerLine
        Column {
            spacing: 6
            Label {
                objectName: "timerText"
                width: parent.width
                text: timer.text
                color: "#34c759"
                font.pixelSize: 22
                font.weight: Font.DemiBold
                font.family: "DejaVu Sans Mono"
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                objectName: "statusText"
                width: parent.width
                text: "Bấm mũi tên ↓ để thu nhỏ và tra cứu khách hàng trong lúc gọi"
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
    Component {
        id: failureLine
        Label {
            objectName: "statusText"
            leftPadding: 12
            rightPadding: 12
            text: CallEngine.failureText
            textFormat: Text.PlainText
            color: "#ff9500"
            font.pixelSize: 17
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
