import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The texts of one reminder in the reminders sheet: "⏰ " and the title, the description when there is one,
// the status line and who made it. Switched-off and finished reminders are drawn faded. The switch, shown only
// to whom may manage the reminder, always shows the stored value: a flip only asks for the other one
// (`toggled`), and the reload that follows brings what the service kept.
RowLayout {
    id: row

    property string title
    property string description
    property string status
    property string creator
    property bool reminderEnabled
    property bool active: true
    property bool manageable: false

    signal toggled(bool on)

    spacing: 10

    ColumnLayout {
        objectName: "reminderTexts"
        spacing: 3
        opacity: row.active ? 1 : 0.6
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop

        Label {
            objectName: "reminderTitle"
            text: "⏰ " + row.title
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "reminderDescription"
            visible: row.description !== ""
            text: row.description
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "reminderStatus"
            text: row.status
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "reminderCreator"
            text: "Tạo bởi " + row.creator
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Qt.rgba(0.24, 0.24, 0.26, 0.45)
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    Switch {
        objectName: "enabledSwitch"
        visible: row.manageable
        checkable: false
        checked: row.reminderEnabled
        opacity: row.active ? 1 : 0.6
        Accessible.name: "Bật nhắc nhở " + row.title
        Layout.alignment: Qt.AlignTop
        onClicked: row.toggled(!checked)
    }
}
