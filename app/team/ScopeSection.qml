import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The customer data scope: every customer, or those without a label widened by chosen labels. It keeps
// nothing: its switches show the given scope and ask for their change.
FormSection {
    id: root

    property bool allCustomers: false
    property var labelIds: []
    // The customer labels (customerLabel) in the order offered.
    property var labels: []

    signal allCustomersToggled(bool on)
    signal labelToggled(string labelId, bool on)

    title: "Phạm vi dữ liệu khách hàng"
    footer: root.allCustomers ? "" : "Mặc định thấy khách chưa có nhãn. Chọn thêm nhãn để mở rộng phạm vi."

    TeamSwitchRow {
        objectName: "allCustomersSwitch"
        Layout.fillWidth: true
        text: "Thấy tất cả khách hàng"
        checked: root.allCustomers
        onToggled: on => root.allCustomersToggled(on)
    }
    Label {
        objectName: "noLabelsRow"
        visible: !root.allCustomers && root.labels.length === 0
        text: "Mặc định thấy khách chưa có nhãn."
        color: Theme.secondaryLabel
        font.pixelSize: 12
        topPadding: 6
        bottomPadding: 6
        Layout.fillWidth: true
    }
    Column {
        visible: !root.allCustomers
        Layout.fillWidth: true
        Repeater {
            model: root.labels
            TeamSwitchRow {
                required property var modelData
                objectName: "label_" + modelData.id
                width: parent.width
                text: modelData.name
                checked: root.labelIds.indexOf(modelData.id) >= 0
                onToggled: on => root.labelToggled(modelData.id, on)
            }
        }
    }
}
