import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Invites a person by e-mail into chosen groups. "Mời" waits for an address of the right shape; the
// invitation runs to its end even when the sheet is cancelled, and its success closes the sheet from the
// members screen. A failure shows "Có lỗi" over the sheet and keeps what was typed.
TeamSheet {
    id: sheet

    property InviteForm form
    readonly property TeamViewModel model: form ? form.model : null

    objectName: "inviteSheet"
    sheetTitle: "Mời thành viên"
    confirmText: "Mời"
    confirmEnabled: form !== null && form.canInvite
    onConfirmed: form.invite()
    onCancelled: close()

    FormSection {
        title: "Email người được mời"
        TextField {
            objectName: "emailField"
            Layout.fillWidth: true
            placeholderText: "ten@congty.vn"
            text: sheet.form ? sheet.form.email : ""
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onTextEdited: sheet.form.email = text
            Accessible.name: "Email người được mời"
        }
    }
    FormSection {
        objectName: "groupsSection"
        title: "Nhóm"
        visible: sheet.model !== null && sheet.model.groupOptions.length > 0
        Column {
            Layout.fillWidth: true
            Repeater {
                model: sheet.model ? sheet.model.groupOptions : []
                TeamSwitchRow {
                    required property var modelData
                    objectName: "group_" + modelData.id
                    width: parent.width
                    text: modelData.name
                    checked: sheet.form !== null && sheet.form.groupIds.indexOf(modelData.id) >= 0
                    onToggled: on => sheet.form.setGroup(modelData.id, on)
                }
            }
        }
    }
    FormSection {
        Label {
            text: "Người đã có tài khoản được thêm ngay; người mới nhận email lời mời và cần chấp nhận."
            color: Theme.secondaryLabel
            font.pixelSize: 12
            wrapMode: Text.Wrap
            topPadding: 6
            bottomPadding: 6
            Layout.fillWidth: true
        }
    }

    TeamErrorAlert {
        objectName: "sheetError"
        model: sheet.model
        shown: sheet.opened
    }
}
