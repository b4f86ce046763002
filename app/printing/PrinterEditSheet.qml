import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The form that adds one LAN receipt printer, or changes or deletes a stored one. It edits a working copy
// (a printer map of the settings' form) and stores nothing itself: "Lưu" hands the copy and the port text to
// `saved`, "Xóa máy in" the printer as it was opened to `deleted` (the screen asks before it deletes and
// closes the sheet), "Hủy" drops every edit. Invalid input keeps "Lưu" disabled; a host that is no address
// says so under its field.
Popup {
    id: sheet

    // The printer settings (its canSave() judges the copy); `printer` is the map handed in, `isNew` picks the
    // title and whether the delete section exists.
    property PrinterSettings settings
    property var printer: ({})
    property bool isNew: true
    property var draft: ({})

    signal saved(var printer, string portText)
    signal deleted(var printer)

    readonly property bool canSave: settings !== null && settings.canSave(draft, portField.text)

    modal: true

    Overlay.modal: SheetDim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 480, 480)
    height: Math.min(parent ? parent.height - 32 : 600, 600)
    padding: 0
    closePolicy: Popup.CloseOnEscape

    // Each presentation starts from the printer handed in.
    function present(value, adding) {
        printer = value
        isNew = adding
        draft = Object.assign({}, value)
        nameField.text = value.name
        hostField.text = value.host
        portField.text = String(value.port)
        open()
    }
    function edit(key, value) {
        const next = Object.assign({}, draft)
        next[key] = value
        draft = next
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 8
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground; radius: 12 }
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "cancelButton"
                    text: "Hủy"
                    onClicked: sheet.close()
                }
                Label {
                    objectName: "sheetTitle"
                    text: sheet.isNew ? "Thêm máy in" : "Sửa máy in"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "saveButton"
                    text: "Lưu"
                    enabled: sheet.canSave
                    onClicked: {
                        sheet.saved(sheet.draft, portField.text)
                        sheet.close()
                    }
                }
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.implicitHeight + 32
            clip: true

            ColumnLayout {
                id: form
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 8

                SectionHeader { text: "Máy in" }
                TextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    placeholderText: "Tên gợi nhớ (ví dụ: Quầy thu ngân)"
                    onTextEdited: sheet.edit("name", text)
                }
                TextField {
                    id: hostField
                    objectName: "hostField"
                    Layout.fillWidth: true
                    placeholderText: "Địa chỉ IP (ví dụ 192.168.1.50)"
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferNumbers
                    onTextEdited: sheet.edit("host", text)
                }
                Label {
                    objectName: "hostProblem"
                    readonly property string problem: sheet.settings ? sheet.settings.hostProblem(hostField.text) : ""
                    visible: problem !== ""
                    text: problem
                    color: "#ff3b30"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                TextField {
                    id: portField
                    objectName: "portField"
                    Layout.fillWidth: true
                    placeholderText: "Cổng"
                    inputMethodHints: Qt.ImhDigitsOnly
                }

                SectionHeader { text: "Giấy và kiểu in" }
                RowLayout {
                    Label { text: "Khổ giấy"; Layout.fillWidth: true }
                    Repeater {
                        model: [58, 80]
                        delegate: SegmentButton {
                            required property int modelData
                            objectName: "paper" + modelData
                            text: modelData + "mm"
                            checkable: true
                            checked: sheet.draft.paper === modelData
                            onClicked: sheet.edit("paper", modelData)
                        }
                    }
                }
                Label { text: "Kiểu in" }
                Repeater {
                    model: [{ key: "image", title: "Đủ dấu (dạng ảnh)" }, { key: "text", title: "Nhanh (không dấu)" }]
                    delegate: RadioButton {
                        required property var modelData
                        objectName: "mode-" + modelData.key
                        text: modelData.title
                        checked: sheet.draft.mode === modelData.key
                        onClicked: sheet.edit("mode", modelData.key)
                    }
                }
                Switch {
                    objectName: "cutSwitch"
                    text: "Tự cắt giấy"
                    checked: sheet.draft.cut === true
                    onToggled: sheet.edit("cut", checked)
                }

                Button {
                    objectName: "deleteButton"
                    visible: !sheet.isNew
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    text: "Xóa máy in"
                    palette.buttonText: "#ff3b30"
                    onClicked: sheet.deleted(sheet.printer)
                }
            }
        }
    }
}
