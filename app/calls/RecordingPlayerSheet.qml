import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Marovelle

// Plays one call recording: "Ghi âm cuộc gọi", whose call it is and when, a position slider with the two
// clocks, and one play/pause button. Playback starts when the sheet opens and is torn down when it closes.
// The rules (ticks, the end of the recording, scrubbing, the clocks) are RecordingPlayback's; this file only
// feeds it the player's state and does what it answers. A recording that cannot load shows no message: the
// length stays unknown (0:01) and the button asks the player to play again.
Dialog {
    id: sheet

    property bool shown: false
    property url source
    property string recordingTitle
    property date date
    readonly property alias player: player
    readonly property alias playback: playback

    signal dismissed()

    function tick() {
        // Qt 6.4's qmllint has no type for the player's qint64 duration.
        const length = player.duration > 0 ? player.duration / 1000 : NaN // qmllint disable type
        if (playback.tick(player.position / 1000, length, player.playbackState === MediaPlayer.PlayingState)) {
            player.position = 0
            player.pause()
        }
    }

    modal: true

    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 420, 420)
    height: 340
    padding: 24
    topPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: shown
    onOpened: {
        player.source = sheet.source
        player.play()
    }
    onClosed: {
        player.stop()
        player.source = ""
        // After this handler: the owner may destroy the sheet in answer. (Qt 6.4's tooling cannot tell that
        // Qt.callLater is a method.)
        if (shown)
            Qt.callLater(sheet.dismissed) // qmllint disable type
    }

    RecordingPlayback { id: playback }

    MediaPlayer {
        id: player
        objectName: "mediaPlayer"
        audioOutput: AudioOutput {}
    }

    Timer {
        interval: 250
        repeat: true
        running: sheet.opened
        onTriggered: sheet.tick()
    }

    background: Rectangle { color: "white"; radius: 12 }

    contentItem: ColumnLayout {
        spacing: 18
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            implicitWidth: 36
            implicitHeight: 5
            radius: 2.5
            color: Qt.rgba(0, 0, 0, 0.2)
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Ghi âm cuộc gọi"
            font.bold: true
            font.pixelSize: 17
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: sheet.availableWidth
            spacing: 2
            Label {
                objectName: "recordingTitle"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: sheet.availableWidth
                text: sheet.recordingTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "recordingDate"
                Layout.alignment: Qt.AlignHCenter
                text: playback.dateText(sheet.date)
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
        }
        Slider {
            objectName: "positionSlider"
            Layout.fillWidth: true
            from: 0
            to: playback.sliderEnd
            value: playback.position
            onMoved: playback.position = value
            onPressedChanged: {
                const target = playback.scrub(pressed)
                if (target >= 0)
                    player.position = target * 1000
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "positionText"
                text: playback.positionText
                font.pixelSize: 12
                font.family: "DejaVu Sans Mono"
                color: Theme.secondaryLabel
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "durationText"
                text: playback.durationText
                font.pixelSize: 12
                font.family: "DejaVu Sans Mono"
                color: Theme.secondaryLabel
            }
        }
        AbstractButton {
            objectName: "playPause"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            Accessible.name: playback.playing ? "Tạm dừng" : "Phát"
            contentItem: SymbolIcon {
                name: playback.playing ? "pause.circle.fill" : "play.circle.fill"
                color: Theme.blue
            }
            onClicked: {
                if (player.playbackState === MediaPlayer.PlayingState)
                    player.pause()
                else
                    player.play()
            }
        }
        Item { Layout.fillHeight: true }
    }
}
