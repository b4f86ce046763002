import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The hotline call log of the workspace: the customers waiting for support, the calls being served and the
// history. A tap takes a waiting call (and connects it), rejoins a call the member serves, calls a customer
// back, or brings a running call's screen back; a recording plays in its sheet. The list model belongs to
// the main view, which keeps it fresh; the screen reloads it once when shown and on a pull. The row rules
// are HotlineRowsModel's; this file draws them, the three groups in one list (HotlineListModel).
Item {
    id: root
    objectName: "callsView"

    // The main view's hotline call list (CallsViewModel).
    property CallsViewModel model
    // The inline title; a page whose bar carries it turns it off.
    property bool showsTitle: true
    // A notice of the screen's own, shown in the alert before the model's message.
    property string info
    // The recording whose player is open.
    property string playingUrl
    property string playingTitle
    property date playingDate
    readonly property bool playing: playingUrl !== ""

    readonly property bool canReply: Session.can("inbox:reply")
    readonly property bool callActive: CallEngine.isActive
    readonly property alias alert: alert
    readonly property var playerSheet: playerLoader.item

    function toneColor(tone: string): color {
        return tone === "orange" ? "#ff9500" : tone === "green" ? "#34c759" : tone === "red" ? "#ff3b30"
                                                                                              : Theme.blue
    }

    function tap(index: int) {
        const t = groups.all.tap(index, root.callActive, Session.profile.userId)
        if (!t)
            return
        switch (t.step) {
        case "showCall":
            CallEngine.showingCall = true
            break
        case "callBack":
            CallEngine.requestCall(t.phone, t.name)
            break
        case "claim":
            // Answered by the engine when the claim succeeds, even after this screen has closed.
            CallDialer.claimAndAnswer(root.model, t.callId, t.name)
            break
        case "notice":
            root.info = t.notice
            break
        }
    }

    Component.onCompleted: if (model) model.startReload()

    Connections {
        target: root.model
        // The recording asked for on this screen; one that arrives after the screen closed is dropped with it.
        function onRecordingReady(callId: string, url: url) {
            root.playingTitle = pendingTitles[callId] !== undefined ? pendingTitles[callId] : ""
            root.playingDate = pendingDates[callId] !== undefined ? pendingDates[callId] : new Date()
            root.playingUrl = String(url)
        }
    }
    property var pendingTitles: ({})
    property var pendingDates: ({})

    function playRecording(callId: string, title: string, date: date) {
        pendingTitles[callId] = title
        pendingDates[callId] = date
        model.startRecordingURL(callId)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.chatOther
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "callsTitle"
            visible: root.showsTitle
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            text: "Lịch sử cuộc gọi"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        ListView {
            id: list
            objectName: "callsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // Rows scrolled away are handed to the rows scrolled in: a row takes all it shows from its call.
            reuseItems: true
            // The first group's header sits 20 below the top and the last card ends 24 above the end.
            topMargin: 2
            bottomMargin: 24
            model: groups.all
            // Pulled down past the top and let go: reload.
            onDragEnded: if (contentY < originY - topMargin - 60 && root.model) root.model.startReload()

            header: Item {
                width: list.width
                height: empty.visible ? empty.height + 6 : 0

                EmptyStateView {
                    id: empty
                    objectName: "callsEmpty"
                    // By the rows' own count: the list's count, read from its header, was at times left at the
                    // value it had before a reload emptied the log.
                    visible: root.model !== null && root.model.loadedOnce && groups.all.count === 0
                    x: 16
                    y: 6
                    width: parent.width - 32
                    height: 260
                    title: "Chưa có cuộc gọi"
                    systemImage: "phone.arrow.down.left"
                    message: "Cuộc gọi vào hotline và cuộc gọi ra của bạn sẽ hiện ở đây. Khi khách gọi vào bạn nhận được thông báo."
                }
            }

            // A group's header above its first row; a group without rows has none.
            section.property: "group"
            section.delegate: Item {
                id: header
                required property string section
                width: list.width
                height: headerLabel.implicitHeight + 24

                Label {
                    id: headerLabel
                    objectName: header.section + "SectionHeader"
                    x: 16
                    y: 18
                    text: header.section === "waiting" ? "Đang chờ hỗ trợ (" + root.waitingRows.count + ")"
                        : header.section === "inProgress" ? "Đang hỗ trợ" : "Lịch sử"
                    color: Theme.secondaryLabel
                    font.pixelSize: 13
                    leftPadding: 16
                }
            }

            // A group's rows touch each other, their white backgrounds making the group's card.
            delegate: CallRow {
                x: 16
                width: ListView.view.width - 32
            }
        }
    }

    HotlineGroups {
        id: groups
        calls: root.model
    }
    readonly property HotlineRowsModel waitingRows: groups.waiting

    // One call: badge, name, detail line, hotline line, the recording button, the time and the action hint.
    // The whole row is one button; without "inbox:reply" it and its recording button are disabled.
    component CallRow: ItemDelegate {
        id: callRow
        required property int index
        required property hotlineCallRow row
        required property string callId
        required property string displayName
        required property date createdAt
        readonly property color tone: root.toneColor(row.tone)

        objectName: "callRow-" + callId
        enabled: root.canReply
        leftPadding: 16
        rightPadding: 16
        topPadding: 8
        bottomPadding: 8
        Accessible.name: displayName
        onClicked: root.tap(index)

        contentItem: RowLayout {
            spacing: 12

            Rectangle {
                objectName: "badge"
                Layout.topMargin: 2
                Layout.bottomMargin: 2
                implicitWidth: 42
                implicitHeight: 42
                radius: 21
                color: Qt.rgba(callRow.tone.r, callRow.tone.g, callRow.tone.b, 0.15)
                SymbolIcon {
                    objectName: "badgeIcon"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: callRow.row.icon
                    color: callRow.tone
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Label {
                    objectName: "rowName"
                    Layout.fillWidth: true
                    text: callRow.displayName
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: callRow.row.waiting ? Font.Bold : Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                RowLayout {
                    objectName: "detailLine"
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        objectName: "statusTitle"
                        text: callRow.row.statusTitle
                        color: callRow.tone
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Label {
                        objectName: "handlerText"
                        visible: text !== ""
                        Layout.fillWidth: callRow.row.durationText === ""
                        text: callRow.row.handlerText
                        textFormat: Text.PlainText
                        color: Theme.secondaryLabel
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Label {
                        objectName: "durationText"
                        visible: text !== ""
                        text: callRow.row.durationText
                        color: Theme.secondaryLabel
                        font.pixelSize: 13
                        font.family: "DejaVu Sans Mono"
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    objectName: "hotlineText"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: callRow.row.hotlineText
                    textFormat: Text.PlainText
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Item { implicitWidth: 8 }

            AbstractButton {
                objectName: "recordingButton"
                visible: callRow.row.hasRecording
                implicitWidth: 32
                implicitHeight: 32
                Accessible.name: "Nghe lại ghi âm"
                contentItem: SymbolIcon {
                    name: "play.circle.fill"
                    color: Theme.blue
                    opacity: parent.enabled ? 1 : 0.4
                }
                onClicked: root.playRecording(callRow.callId, callRow.displayName, callRow.createdAt)
            }

            ColumnLayout {
                spacing: 6
                Label {
                    objectName: "timeText"
                    Layout.alignment: Qt.AlignRight
                    text: callRow.row.timeText
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
                SymbolIcon {
                    objectName: "hintIcon"
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: 14
                    implicitHeight: 14
                    name: callRow.row.hintSymbol
                    color: root.toneColor(callRow.row.hintTone)
                }
            }
        }
    }

    BusyIndicator {
        objectName: "callsSpinner"
        anchors.centerIn: parent
        running: root.model !== null && root.model.isLoading
        visible: running
    }

    // "Cuộc gọi": the screen's notice before the model's message; closing it clears both.
    Dialog {
        id: alert
        objectName: "callsAlert"
        readonly property bool wanted: root.info !== "" || (root.model !== null && root.model.hasError)
        onWantedChanged: if (wanted) open()
        title: "Cuộc gọi"
        modal: true
        Overlay.modal: SheetDim {}
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 40 : 360, 360)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Label {
            objectName: "alertMessage"
            width: parent ? parent.width : 0
            text: root.info !== "" ? root.info : root.model !== null ? root.model.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: CloseButtons {
            closeName: "alertClose"
        }
        onClosed: {
            root.info = ""
            if (root.model)
                root.model.clearError()
        }
    }

    // Made only while a recording plays: the media player reaches for the audio system when it is made.
    Loader {
        id: playerLoader
        active: root.playing
        sourceComponent: RecordingPlayerSheet {
            objectName: "recordingPlayer"
            shown: true
            source: root.playingUrl
            recordingTitle: root.playingTitle
            date: root.playingDate
            onDismissed: root.playingUrl = ""
        }
    }
}
