import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet in which a member marks a customer's labels. Every tap saves the whole selection at once
// (rows wait while a save runs); a failed save puts the marks back and says why. Labels are made on the
// web version only. Shown while its host has a picker.
Dialog {
    id: sheet

    property LabelPicker picker
    // The workspace's labels ({id, name, color}) in the order offered.
    property var labels: []
    readonly property alias alert: alert
    readonly property alias labelList: labelList

    modal: true

    Overlay.modal: SheetDim {}

    onPickerChanged: picker ? open() : close()

    Connections {
        target: sheet.picker
        function onErrorChanged() {
            if (sheet.picker.hasError)
                alert.open()
        }
    }
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 420, 420)
    height: Math.min(parent ? parent.height - 32 : 560, 560)
    padding: 0

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            Item { Layout.preferredWidth: 56 }
            Label {
                objectName: "pickerTitle"
                text: sheet.picker ? sheet.picker.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "doneButton"
                text: "Xong"
                onClicked: sheet.close()
            }
        }
    }

    background: Rectangle { color: "white"; radius: 12 }

    EmptyStateView {
        objectName: "noLabels"
        anchors.fill: parent
        visible: sheet.labels.length === 0
        title: "Chưa có thẻ nào"
        systemImage: "tag"
        message: "Tạo thẻ trên bản web (Cài đặt → Nhãn) rồi quay lại đây để gắn cho khách."
    }

    ListView {
        id: labelList
        objectName: "pickerLabels"
        anchors.fill: parent
        visible: sheet.labels.length > 0
        clip: true
        model: sheet.labels
        delegate: ItemDelegate {
            id: pickerRow

            required property var modelData
            readonly property bool marked: sheet.picker !== null && sheet.picker.selected.indexOf(modelData.id) >= 0

            objectName: "pickerRow_" + modelData.id
            width: ListView.view.width
            enabled: sheet.picker !== null && !sheet.picker.busy
            Accessible.name: modelData.name
            Accessible.checkable: true
            Accessible.checked: marked
            onClicked: sheet.picker.toggle(modelData.id)

            contentItem: RowLayout {
                LabelChip {
                    name: pickerRow.modelData.name
                    hex: pickerRow.modelData.color
                }
                Item { Layout.fillWidth: true }
                SymbolIcon {
                    objectName: "mark"
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    name: pickerRow.marked ? "checkmark.circle.fill" : "circle"
                    color: pickerRow.marked ? Theme.blue : "#c7c7cc"
                }
            }
        }
    }

    Dialog {
        id: alert
        objectName: "saveAlert"
        modal: true
        Overlay.modal: SheetDim {}
        anchors.centerIn: Overlay.overlay
        width: Math.min(sheet.width - 32, 320)
        closePolicy: Popup.CloseOnEscape

        header: Label {
            text: "Không lưu được thẻ"
            font.bold: true
            padding: 16
            bottomPadding: 0
        }
        Label {
            objectName: "alertMessage"
            width: parent.width
            text: sheet.picker ? sheet.picker.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: Item {
            implicitHeight: 56
            Button {
                objectName: "alertClose"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Đóng"
                onClicked: alert.close()
            }
        }
        onClosed: if (sheet.picker) sheet.picker.dismissError()
    }
}
