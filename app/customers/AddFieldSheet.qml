import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The form that defines a new custom field for the whole workspace: name, type and, for a choice list, its
// options. The custom fields model checks and creates it; a refusal leaves the sheet open with everything
// typed (the detail screen shows the model's message). "Hủy" closes at once, also while a save runs, and that
// save still adds its field to the section behind.
Dialog {
    id: sheet

    property CustomerFieldsViewModel model
    property bool saving: false
    // Only the save of this presentation may close it.
    property bool awaiting: false
    readonly property bool canSave: !saving && nameField.text.replace(/^[ \t]+|[ \t]+$/g, "") !== ""
    readonly property alias nameField: nameField
    readonly property alias typeBox: typeBox
    readonly property alias optionsField: optionsField

    function openFor(fieldsModel) {
        sheet.model = fieldsModel
        nameField.text = ""
        typeBox.currentIndex = 0
        optionsField.text = ""
        saving = false
        awaiting = false
        open()
    }

    function save() {
        if (!canSave || !model)
            return
        saving = true
        awaiting = true
        model.startAddField(nameField.text, typeBox.currentIndex, optionsField.text)
    }

    modal: true

    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 440, 440)
    height: Math.min(parent ? parent.height - 32 : 560, 560)
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: awaiting = false

    Connections {
        target: sheet.model
        function onFieldAdded(created) {
            if (!sheet.awaiting)
                return
            sheet.awaiting = false
            sheet.saving = false
            if (created)
                sheet.close()
        }
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "cancelButton"
                text: "Hủy"
                onClicked: sheet.close()
            }
            Label {
                text: "Thêm trường"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "saveButton"
                text: "Lưu"
                enabled: sheet.canSave
                onClicked: sheet.save()
            }
        }
    }
    background: Rectangle { color: Theme.chatOther; radius: 12 }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 6

            Label { text: "Tên"; color: Theme.secondaryLabel; font.pixelSize: 13; Layout.margins: 16; Layout.bottomMargin: 0 }
            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: "Tên trường (vd: Nguồn khách)"
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Label { text: "Loại"; Layout.fillWidth: true }
                ComboBox {
                    id: typeBox
                    objectName: "typeBox"
                    implicitWidth: 190
                    model: ["Văn bản", "Số", "Danh sách chọn", "Ngày", "Có / Không"]
                }
            }
            ColumnLayout {
                objectName: "optionsSection"
                visible: typeBox.currentIndex === 2
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 6
                Label { text: "Các lựa chọn"; color: Theme.secondaryLabel; font.pixelSize: 13 }
                TextArea {
                    id: optionsField
                    objectName: "optionsField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 3 * font.pixelSize * 1.6
                    Layout.maximumHeight: 8 * font.pixelSize * 1.6
                    placeholderText: "Mỗi dòng một lựa chọn"
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    background: Rectangle { color: "white"; radius: 8 }
                }
                Label {
                    text: "Ngăn cách bằng dòng mới hoặc dấu phẩy."
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
            }
            Label {
                Layout.fillWidth: true
                Layout.margins: 16
                text: "Trường mới áp dụng cho mọi khách hàng trong workspace và hiện ở cả web và ứng dụng."
                wrapMode: Text.Wrap
                color: Theme.secondaryLabel
                font.pixelSize: 12
            }
        }
    }
}
