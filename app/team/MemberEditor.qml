import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Changes one member's groups, extra permissions and data scope, sent together on "Lưu". Ids that no
// switch shows go back unchanged. The members screen closes it on "Hủy" and after a successful save.
TeamSheet {
    id: sheet

    property MemberForm form
    readonly property TeamViewModel model: form ? form.access.model : null

    objectName: "memberEditor"
    sheetTitle: "Chỉnh sửa thành viên"
    confirmText: "Lưu"
    confirmEnabled: form !== null && !form.access.busy
    onConfirmed: form.save()

    FormSection {
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            Label {
                objectName: "editorName"
                text: sheet.form ? sheet.form.displayName : ""
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "editorEmail"
                text: sheet.form ? sheet.form.email : ""
                textFormat: Text.PlainText
                color: Theme.secondaryLabel
                font.pixelSize: 12
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
    FormSection {
        title: "Nhóm"
        Label {
            objectName: "noGroups"
            visible: sheet.model !== null && sheet.model.groupOptions.length === 0
            text: "Chưa có nhóm nào"
            color: Theme.secondaryLabel
            topPadding: 6
            bottomPadding: 6
        }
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
    PermissionToggles {
        sections: sheet.model ? sheet.model.catalog : []
        selected: sheet.form ? sheet.form.access.permissions : []
        header: "Quyền bổ sung (ngoài nhóm)"
        onToggled: (slug, on) => sheet.form.access.setPermission(slug, on)
    }
    ScopeSection {
        allCustomers: sheet.form !== null && sheet.form.access.allCustomers
        labelIds: sheet.form ? sheet.form.access.labelIds : []
        labels: sheet.model ? sheet.model.labels : []
        onAllCustomersToggled: on => sheet.form.access.setAllCustomers(on)
        onLabelToggled: (labelId, on) => sheet.form.access.setLabel(labelId, on)
    }

    TeamErrorAlert {
        objectName: "sheetError"
        model: sheet.model
        shown: sheet.opened
    }
}
