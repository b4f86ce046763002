import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Why the app would like to send notifications, shown before anything asks for permission, with the choice
// to allow them now or to be asked again in 7 days. The main view presents it while the permission is
// undecided; it has no other state. Only its two buttons close it (closeRequested): the presenter ignores
// Escape and clicks outside.
Item {
    id: root
    objectName: "pushPrimerSheet"

    signal closeRequested()

    implicitWidth: 420
    implicitHeight: content.implicitHeight + 12

    // One point: its icon beside the first line of its text, which wraps and is never cut short.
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
            name: "bell.badge.fill"
            color: Theme.blue
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            objectName: "title"
            text: "Nhận thông báo tin nhắn mới"
            font.pixelSize: 20
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true

            Point {
                icon: "message.fill"
                line: "Biết ngay khi khách nhắn đến, kể cả lúc bạn đang không mở ứng dụng"
                Layout.fillWidth: true
            }
            Point {
                icon: "hand.tap.fill"
                line: "Bấm vào thông báo để mở đúng cuộc trò chuyện và trả lời khách"
                Layout.fillWidth: true
            }
            Point {
                icon: "lock.fill"
                // This desktop has no settings for the app's notifications: they are turned off in the app.
                line: "Chỉ gửi thông báo tin nhắn của workspace bạn tham gia. Bạn tắt được bất cứ lúc nào trong Hồ sơ → Thông báo"
                Layout.fillWidth: true
            }
        }

        Item { Layout.fillHeight: true }

        Button {
            id: enable
            objectName: "enableButton"
            text: "Bật thông báo"
            Accessible.name: text
            topPadding: 12
            bottomPadding: 12
            Layout.fillWidth: true
            contentItem: Label {
                text: enable.text
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                radius: 10
                color: enable.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue
            }
            onClicked: {
                // Closed before asking; the request is the coordinator's own work and outlives this sheet.
                const push = PushCoordinator
                root.closeRequested()
                push.startPermissionRequest()
            }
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
            onClicked: {
                PushCoordinator.snoozePrimer()
                root.closeRequested()
            }
        }
    }
}
