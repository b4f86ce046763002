import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Creates a permission group or changes one: its name, permissions and data scope, sent together. The
// system group opens read-only. The groups screen closes it on "Hủy" and after a successful save.
TeamSheet {
    id: sheet

    property GroupForm form
    readonly property TeamViewModel model: form ? form.access.model : null
    readonly property bool readOnly: form !== null && form.readOnly

    objectName: "groupEditor"
    sheetTitle: form && form.isNew ? "Tạo nhóm" : "Chỉnh sửa nhóm"
    confirmText: form && form.isNew ? "Tạo" : "Lưu"
    confirmEnabled: form !== null && form.canSave
    onConfirmed: form.save()

    FormSection {
        objectName: "lockNotice"
        visible: sheet.readOnly
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            SymbolIcon {
                name: "lock.fill"
                color: Theme.secondaryLabel
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
            }
            Label {
                text: "Nhóm Quản trị mặc định luôn đủ quyền, không thể chỉnh sửa."
                font.pixelSize: 12
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
    FormSection {
        title: "Tên nhóm"
        TextField {
            objectName: "nameField"
            Layout.fillWidth: true
            enabled: !sheet.readOnly
            placeholderText: "VD: Sale, CSKH, Marketing…"
            text: sheet.form ? sheet.form.name : ""
            onTextEdited: sheet.form.name = text
            Accessible.name: "Tên nhóm"
        }
    }
    PermissionToggles {
        objectName: "groupPermissions"
        enabled: !sheet.readOnly
        sections: sheet.model ? sheet.model.catalog : []
        selected: sheet.form ? sheet.form.access.permissions : []
        header: "Quyền chức năng"
        onToggled: (slug, on) => sheet.form.access.setPermission(slug, on)
    }
    ScopeSection {
        objectName: "groupScope"
        enabled: !sheet.readOnly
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
