import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The invoice's buyer: a person (with an optional citizen ID) or a business (tax code with its lookup,
// company name and address). Every field writes straight into the model's buyer; switching the kind only
// hides the other kind's fields, which keep their text.
ColumnLayout {
    id: section
    objectName: "buyerSection"

    required property InvoiceViewModel model
    readonly property bool business: model.buyer.kind === "business"

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Label { text: "Loại" }
        TabBar {
            id: kindBar
            objectName: "kindPicker"
            Layout.fillWidth: true
            currentIndex: section.business ? 1 : 0
            SegmentButton {
                objectName: "personalTab"
                text: "Cá nhân"
                onClicked: section.model.buyer.kind = "personal"
            }
            SegmentButton {
                objectName: "businessTab"
                text: "Doanh nghiệp"
                onClicked: section.model.buyer.kind = "business"
            }
        }
    }
    TextField {
        objectName: "buyerNameField"
        Layout.fillWidth: true
        placeholderText: "Tên người mua"
        text: section.model.buyer.name
        onTextEdited: section.model.buyer.name = text
    }
    TextField {
        objectName: "buyerEmailField"
        Layout.fillWidth: true
        placeholderText: "Email nhận hóa đơn"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: section.model.buyer.email
        onTextEdited: section.model.buyer.email = text
    }
    TextField {
        objectName: "buyerPhoneField"
        Layout.fillWidth: true
        placeholderText: "Số điện thoại"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: section.model.buyer.phone
        onTextEdited: section.model.buyer.phone = text
    }

    TextField {
        objectName: "idCardField"
        visible: !section.business
        Layout.fillWidth: true
        placeholderText: "CCCD (12 số, nếu có)"
        inputMethodHints: Qt.ImhDigitsOnly
        text: section.model.buyer.idCard
        onTextEdited: section.model.buyer.idCard = text
    }

    RowLayout {
        visible: section.business
        Layout.fillWidth: true
        TextField {
            objectName: "taxIdField"
            Layout.fillWidth: true
            placeholderText: "Mã số thuế (10 hoặc 13 số)"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: section.model.buyer.taxId
            onTextEdited: section.model.buyer.taxId = text
        }
        Button {
            objectName: "lookupButton"
            enabled: section.model.buyer.validTaxId && !section.model.buyer.isLookingUp
            onClicked: section.model.startLookupTaxCode()
            contentItem: Item {
                implicitWidth: 96
                implicitHeight: 22
                Label {
                    anchors.centerIn: parent
                    visible: !section.model.buyer.isLookingUp
                    text: "Lấy thông tin"
                }
                BusyIndicator {
                    objectName: "lookupSpinner"
                    anchors.centerIn: parent
                    visible: section.model.buyer.isLookingUp
                    running: visible
                    width: 20
                    height: 20
                }
            }
        }
    }
    Label {
        objectName: "lookupHint"
        visible: section.business && section.model.buyer.lookupHint.text !== ""
        text: section.model.buyer.lookupHint.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: section.model.buyer.lookupHint.warning ? "#ff9500" : "#34c759"
        font.pixelSize: 12
        Layout.fillWidth: true
    }
    TextField {
        objectName: "companyNameField"
        visible: section.business
        Layout.fillWidth: true
        placeholderText: "Tên đơn vị"
        text: section.model.buyer.companyName
        onTextEdited: section.model.buyer.companyName = text
    }
    TextArea {
        objectName: "addressField"
        visible: section.business
        Layout.fillWidth: true
        Layout.maximumHeight: font.pixelSize * 3 * 1.4 + 16
        placeholderText: "Địa chỉ"
        wrapMode: TextEdit.Wrap
        background: Rectangle { color: "white"; border.color: "#c6c6c8"; radius: 3 }
        text: section.model.buyer.address
        onTextChanged: if (text !== section.model.buyer.address) section.model.buyer.address = text
    }
}
