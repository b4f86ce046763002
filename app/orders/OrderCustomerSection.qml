import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The customer of an order from the orders screen: the picked customer, the fields of a new one, or the
// buttons to pick or to enter one (nothing picked is a walk-in sale). Everything lives in the form's view
// model; the section only asks its host for the customer picker.
ColumnLayout {
    id: section
    objectName: "customerSection"

    required property OrderViewModel model
    readonly property bool picked: model.customer.hasSelected
    readonly property bool entering: !picked && model.customer.mode === OrderViewModel.New
    readonly property color errorColor: "#ff3b30"
    readonly property var customer: model.customer.selected

    // Open the customer picker.
    signal pickRequested()

    spacing: 6

    Label {
        text: "Khách hàng"
        color: Theme.secondaryLabel
        font.pixelSize: 13
    }

    // A customer is picked.
    RowLayout {
        objectName: "pickedLayout"
        visible: section.picked
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                objectName: "pickedName"
                text: section.customer.name ?? ""
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "pickedContact"
                visible: text !== ""
                text: section.customer.contactLine ?? ""
                textFormat: Text.PlainText
                color: Theme.secondaryLabel
                font.pixelSize: 12
                Layout.fillWidth: true
            }
        }
        Button {
            objectName: "changeButton"
            flat: true
            text: "Đổi"
            onClicked: {
                section.model.clearCustomer()
                section.pickRequested()
            }
        }
    }

    // A new customer typed in.
    ColumnLayout {
        objectName: "newLayout"
        visible: section.entering
        spacing: 6
        Layout.fillWidth: true
        TextField {
            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: "Tên khách hàng"
            text: section.model.customer.newName
            onTextEdited: section.model.customer.newName = text
        }
        TextField {
            objectName: "phoneField"
            Layout.fillWidth: true
            placeholderText: "Số điện thoại"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: section.model.customer.newPhone
            onTextEdited: section.model.customer.newPhone = text
        }
        TextField {
            objectName: "emailField"
            Layout.fillWidth: true
            placeholderText: "Email"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: section.model.customer.newEmail
            onTextEdited: section.model.customer.newEmail = text
        }
        RowLayout {
            objectName: "messageRow"
            spacing: 4
            Layout.fillWidth: true
            readonly property bool problem: section.model.customer.newCustomerProblem !== ""
            SymbolIcon {
                objectName: "problemSymbol"
                visible: parent.problem
                name: "exclamationmark.circle"
                color: section.errorColor
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
            }
            Label {
                objectName: "messageLabel"
                text: parent.problem ? section.model.customer.newCustomerProblem
                                     : "Cần tên và số điện thoại hoặc email. Để trống nếu là khách vãng lai."
                textFormat: Text.PlainText
                color: parent.problem ? section.errorColor : Theme.secondaryLabel
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Button {
            objectName: "pickExistingButton"
            flat: true
            text: "Chọn khách có sẵn"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            onClicked: {
                section.model.customer.mode = OrderViewModel.Search
                section.pickRequested()
            }
        }
    }

    // Nothing picked or typed yet.
    ColumnLayout {
        objectName: "searchLayout"
        visible: !section.picked && !section.entering
        spacing: 6
        Layout.fillWidth: true
        Button {
            objectName: "pickButton"
            Layout.fillWidth: true
            highlighted: true
            palette.button: Theme.blue
            onClicked: section.pickRequested()
            contentItem: RowLayout {
                spacing: 6
                Item { Layout.fillWidth: true }
                SymbolIcon {
                    name: "person.crop.circle.badge.plus"
                    color: "white"
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
                Label {
                    text: "Chọn khách hàng"
                    color: "white"
                    font.weight: Font.DemiBold
                }
                Item { Layout.fillWidth: true }
            }
        }
        Button {
            objectName: "enterNewButton"
            flat: true
            text: "Nhập khách hàng mới"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            onClicked: section.model.customer.mode = OrderViewModel.New
        }
        Label {
            text: "Không chọn nếu là khách vãng lai."
            color: Theme.secondaryLabel
            font.pixelSize: 13
        }
    }
}
