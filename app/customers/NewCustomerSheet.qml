import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The form that creates a customer: name (required), phone, e-mail, address and internal notes. "Lưu"
// waits for an acceptable input; the form closes on success and shows the service's text in red on
// failure, keeping what was typed. Shown while its host has a form; "Hủy" never stops a save.
Dialog {
    id: sheet

    property NewCustomerEditor editor
    readonly property color errorColor: "#ff3b30"

    modal: true

    Overlay.modal: SheetDim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(parent ? parent.height - 32 : 640, 640)
    padding: 0

    // Each presentation starts empty.
    onEditorChanged: {
        for (const field of [nameField, phoneField, emailField, addressField, notesField])
            field.text = ""
        if (editor)
            open()
        else
            close()
    }

    Connections {
        target: sheet.editor
        function onCloseRequested() { sheet.close() }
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
                text: "Thêm khách hàng"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "saveButton"
                text: sheet.editor && sheet.editor.saving ? "" : "Lưu"
                Accessible.name: "Lưu"
                enabled: sheet.editor !== null && sheet.editor.valid && !sheet.editor.saving
                onClicked: sheet.editor.save()

                BusyIndicator {
                    objectName: "savingSpinner"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: sheet.editor !== null && sheet.editor.saving
                    visible: running
                }
            }
        }
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 8
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: form
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            SectionHeader { text: "Thông tin" }
            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                placeholderText: "Tên khách hàng *"
                onTextChanged: if (sheet.editor) sheet.editor.name = text
            }
            TextField {
                id: phoneField
                objectName: "phoneField"
                Layout.fillWidth: true
                placeholderText: "Số điện thoại"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onTextChanged: if (sheet.editor) sheet.editor.phone = text
            }
            TextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                placeholderText: "Email"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextChanged: if (sheet.editor) sheet.editor.email = text
            }
            TextArea {
                id: addressField
                objectName: "addressField"
                Layout.fillWidth: true
                Layout.maximumHeight: font.pixelSize * 3 * 1.4 + 16
                placeholderText: "Địa chỉ"
                background: Rectangle { color: "white"; border.color: "#c6c6c8"; radius: 3 }
                wrapMode: TextEdit.Wrap
                onTextChanged: if (sheet.editor) sheet.editor.address = text
            }
            SectionHeader { text: "Ghi chú" }
            TextArea {
                id: notesField
                objectName: "notesField"
                Layout.fillWidth: true
                Layout.minimumHeight: font.pixelSize * 2 * 1.4 + 16
                Layout.maximumHeight: font.pixelSize * 6 * 1.4 + 16
                placeholderText: "Ghi chú nội bộ"
                background: Rectangle { color: "white"; border.color: "#c6c6c8"; radius: 3 }
                wrapMode: TextEdit.Wrap
                onTextChanged: if (sheet.editor) sheet.editor.notes = text
            }
            Label {
                Layout.fillWidth: true
                text: "Các trường thông tin tùy chỉnh của workspace điền sau, trong trang chi tiết khách."
                wrapMode: Text.Wrap
                color: Theme.secondaryLabel
                font.pixelSize: 13
            }
            Label {
                objectName: "errorRow"
                Layout.fillWidth: true
                visible: sheet.editor !== null && sheet.editor.hasError
                text: sheet.editor ? sheet.editor.error : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: sheet.errorColor
                font.pixelSize: 13
            }
        }
    }
}
