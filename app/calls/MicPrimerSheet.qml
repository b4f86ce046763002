import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Why calls need the microphone, shown before the system is asked, with one answer: allow now or later. The
// call overlay presents it while the call engine waits for that answer; only its two buttons close it, and
// only the first tap counts (the sheet may still take a tap while it closes).
Item {
    id: root
    objectName: "micPrimerSheet"

    property bool answered: false

    signal closeRequested()

    // Closed before the engine is told, so that the engine's next step never finds the sheet on screen.
    function answer(allow: bool) {
        if (answered)
            return
        answered = true
        const engine = CallEngine
        root.closeRequested()
        engine.answerMicPrimer(allow)
    }

    implicitWidth: 420
    implicitHeight: content.implicitHeight + 12

    // One reason: its symbol beside the text, which wraps onto as many lines as it needs.
    component Point: Row {
        id: point
        property string icon
        property string line
        spacing: 12

        Item {
            width: 24
            height: 20
            SymbolIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: point.icon
                color: Theme.blue
            }
        }
        Label {
            text: point.line
            textFormat: Text.PlainText
            font.pixelSize: 15
            wrapMode: Text.WordWrap
            width: point.width - 24 - point.spacing
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 12
        spacing: 18

        SymbolIcon {
            name: "mic.fill"
            color: Theme.blue
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            objectName: "title"
            text: "Cho phép dùng micro để gọi khách"
            font.pixelSize: 20
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        ColumnLayout {
            objectName: "points"
            spacing: 10
            Layout.fillWidth: true

            Point {
                icon: "phone.fill"
                line: "Marovelle cần micro để khách nghe được giọng bạn khi gọi"
                Layout.fillWidth: true
            }
            Point {
                icon: "waveform"
                line: "Micro chỉ bật trong lúc đang gọi, không ghi âm khi bạn không gọi"
                Layout.fillWidth: true
            }
            Point {
                icon: "gearshape.fill"
                line: "Bạn đổi lại được bất cứ lúc nào trong Cài đặt hệ thống"
                Layout.fillWidth: true
            }
        }

        Item { Layout.fillHeight: true }

        Button {
            id: allow
            objectName: "allowButton"
            text: "Cho phép micro"
            Accessible.name: text
            topPadding: 12
            bottomPadding: 12
            Layout.fillWidth: true
            contentItem: Label {
                text: allow.text
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                radius: 10
                color: allow.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue
            }
            onClicked: root.answer(true)
        }

        Button {
            id: later
            objectName: "laterButton"
            text: "Để sau"
            Accessible.name: text
            flat: true
            Layout.alignment: Qt.AlignHCenter
            contentItem: Label {
                text: later.text
                color: Theme.secondaryLabel
                horizontalAlignment: Text.AlignHCenter
            }
            onClicked: root.answer(false)
        }
    }
}
