import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One customer: the header (photo, name, labels), the contact information, the custom fields, the calls, the
// contact channels and the conversations, in one scrolling column. What it shows and does is its
// CustomerDetailController's; made afresh for every customer shown.
//
// The customers screen passes itself as `host` (a rename reaches its list, labels are saved through it);
// without a host the labels cannot be changed here and a rename reaches no list.
Page {
    id: root

    property AppSession session
    property string customerId
    property CustomersController host: null
    // Without a host: whatever loaded the customer already (its handTo(controller) gives it over).
    property var customerSource: null
    // The workspace's labels: the chips and the picker.
    property LabelChooser labelChooser: null
    readonly property alias controller: controller
    readonly property alias renameAlert: renameAlert
    readonly property alias addressAlert: addressAlert
    readonly property alias addFieldSheet: addFieldSheet
    readonly property var playerSheet: playerLoader.item

    objectName: "customerDetailView"
    title: controller.shownName
    background: Rectangle { color: Theme.chatOther }

    CustomerDetailController {
        id: controller
        session: root.session
    }

    Component.onCompleted: {
        if (root.host)
            root.host.attachDetail(controller, root.customerId)
        else if (root.customerSource)
            root.customerSource.handTo(controller)
        controller.start()
    }

    component Section: ColumnLayout {
        id: section
        property string heading
        default property alias content: body.data
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 6
        Label {
            visible: section.heading !== ""
            text: section.heading
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.secondaryLabel
            Layout.leftMargin: 12
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: body.implicitHeight + 16
            radius: 10
            color: "white"
            ColumnLayout {
                id: body
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
            }
        }
    }

    component ValueRow: RowLayout {
        id: valueRow
        property string label
        property string value
        // What follows the value (the call button).
        property alias trailing: extra.data
        signal tapped()
        Layout.fillWidth: true
        spacing: 12
        TapHandler { onTapped: valueRow.tapped() }
        Label { text: valueRow.label; textFormat: Text.PlainText; Layout.alignment: Qt.AlignTop }
        Label {
            objectName: "value"
            Layout.fillWidth: true
            text: valueRow.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            color: Theme.secondaryLabel
        }
        RowLayout { id: extra; spacing: 14 }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 18

            // Header.
            Column {
                id: header
                objectName: "header"
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 10
                AvatarView {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: controller.shownName
                    url: controller.info.avatarUrl
                    size: 88
                }
                Label {
                    objectName: "shownName"
                    width: Math.min(implicitWidth, header.width - 32)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: controller.shownName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 22
                    font.bold: true
                }
                SymbolButton {
                    objectName: "renameButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: controller.canManage
                    text: "Đổi tên"
                    symbol: "pencil"
                    onClicked: renameAlert.openWith(controller.renameDraft())
                }
                LabelChipsRow {
                    objectName: "chipsRow"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: controller.info.labelIds.length > 0 || controller.canTag
                    ids: controller.info.labelIds
                    chooser: root.labelChooser
                    maxShown: 8
                    availableWidth: header.width - 32
                    taggable: controller.canTag
                    onTag: controller.startTagging()
                }
            }

            Section {
                objectName: "infoSection"
                heading: "Thông tin"
                ValueRow {
                    objectName: "phoneRow"
                    visible: controller.info.phone !== ""
                    label: "Điện thoại"
                    value: controller.info.phone
                    trailing: CallButton {
                        objectName: "callButton"
                        phone: controller.info.phone
                        name: controller.shownName
                    }
                }
                ValueRow {
                    objectName: "emailRow"
                    visible: controller.info.email !== ""
                    label: "Email"
                    value: controller.info.email
                }
                ValueRow {
                    objectName: "addressRow"
                    visible: controller.info.hasAddress
                    label: "Địa chỉ"
                    value: controller.info.shownAddress
                    onTapped: if (controller.canManage) addressAlert.openWith(controller.info.shownAddress)
                }
                SymbolButton {
                    objectName: "addAddressButton"
                    visible: !controller.info.hasAddress && controller.canManage
                    text: "Thêm địa chỉ"
                    symbol: "mappin.and.ellipse"
                    onClicked: addressAlert.openWith("")
                }
                ValueRow {
                    objectName: "notesRow"
                    visible: controller.info.notes !== ""
                    label: "Ghi chú"
                    value: controller.info.notes
                }
                Label {
                    objectName: "noInfo"
                    visible: controller.info.infoEmpty
                    text: "Chưa có thông tin liên hệ"
                    color: Theme.secondaryLabel
                }
            }

            CustomerFieldsSection {
                objectName: "fieldsSection"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: controller.fields !== null
                         && (controller.canManage || (controller.fieldRows !== null && controller.fieldRows.count > 0))
                model: controller.fields
                rows: controller.fieldRows
                canEdit: controller.canManage
                onAdd: addFieldSheet.openFor(controller.fields)
            }

            Section {
                objectName: "callsSection"
                heading: "Cuộc gọi"
                BusyIndicator {
                    objectName: "callsSpinner"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !controller.callLog.callsLoaded && controller.callLog.callsError === ""
                    running: visible
                }
                Label {
                    objectName: "callsError"
                    Layout.fillWidth: true
                    visible: controller.callLog.callsError !== ""
                    text: controller.callLog.callsError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "red"
                    font.pixelSize: 12
                }
                Label {
                    objectName: "noCalls"
                    visible: controller.callLog.callsLoaded && callRows.count === 0
                    text: "Chưa có cuộc gọi"
                    color: Theme.secondaryLabel
                }
                Column {
                    Layout.fillWidth: true
                    visible: controller.callLog.callsLoaded
                    Repeater {
                        id: callRows
                        objectName: "callRows"
                        model: controller.callLog.calls
                        delegate: CustomerCallRow {
                            width: parent ? parent.width : 0
                            onPlay: controller.play(callId)
                        }
                    }
                }
            }

            Section {
                objectName: "contactsSection"
                heading: "Kênh liên hệ"
                visible: controller.info.contacts.length > 0
                Column {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: controller.info.contacts
                        delegate: RowLayout {
                            required property customerContactRow modelData
                            width: parent ? parent.width : 0
                            spacing: 12
                            ChannelBadge { type: modelData.channelType; size: 26 }
                            Label { text: modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; Layout.fillWidth: true }
                            Label { text: modelData.channelLabel; textFormat: Text.PlainText; color: Theme.secondaryLabel; font.pixelSize: 14 }
                        }
                    }
                }
            }

            Section {
                objectName: "conversationsSection"
                heading: "Hội thoại"
                Layout.bottomMargin: 24
                Label {
                    objectName: "detailError"
                    Layout.fillWidth: true
                    visible: !controller.detailLoaded && controller.error !== ""
                    text: controller.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "red"
                    font.pixelSize: 12
                }
                BusyIndicator {
                    objectName: "detailSpinner"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !controller.detailLoaded && controller.error === ""
                    running: visible
                }
                Label {
                    objectName: "noConversations"
                    visible: controller.detailLoaded && conversationRows.count === 0
                    text: "Chưa có hội thoại"
                    color: Theme.secondaryLabel
                }
                Column {
                    Layout.fillWidth: true
                    visible: controller.detailLoaded
                    Repeater {
                        id: conversationRows
                        objectName: "conversationRows"
                        model: controller.conversations
                        delegate: CustomerConversationRow {
                            width: parent ? parent.width : 0
                            channelLabel: controller.channelLabel(channelType)
                            onClicked: controller.openConversation(conversationId)
                        }
                    }
                }
            }
        }
    }

    TextFieldAlert {
        id: renameAlert
        objectName: "renameAlert"
        heading: "Đổi tên khách hàng"
        message: "Tên mới hiển thị trong danh sách hội thoại và trang Khách hàng."
        placeholder: "Tên khách hàng"
        // Open until the name is saved; a refusal shows in it, with what was typed.
        waitsForSave: true
        onSaved: text => controller.rename(text)
    }
    Connections {
        target: controller
        function onShownNameChanged() {
            if (renameAlert.saving)
                renameAlert.finish(true, "")
        }
    }
    Connections {
        target: controller.edits
        function onRenameErrorChanged() {
            if (!renameAlert.saving || !controller.edits.hasRenameError)
                return
            const refusal = controller.edits.renameError
            // Told in the open alert, not once more in "Không đổi được tên".
            controller.dismissRenameError()
            renameAlert.finish(false, refusal)
        }
    }
    TextFieldAlert {
        id: addressAlert
        objectName: "addressAlert"
        heading: "Địa chỉ khách hàng"
        message: "Địa chỉ này được điền sẵn khi giao hàng cho khách. Để trống để xóa."
        placeholder: "Số nhà, đường, phường, tỉnh/thành"
        onSaved: text => controller.saveAddress(text)
    }
    MessageAlert {
        objectName: "fieldsErrorAlert"
        heading: "Không lưu được"
        shown: controller.fields !== null && controller.fields.hasError
        message: controller.fields !== null ? controller.fields.errorMessage : ""
        onDismissed: controller.fields.errorMessage = ""
    }
    MessageAlert {
        objectName: "addressErrorAlert"
        heading: "Không lưu được địa chỉ"
        shown: controller.edits.hasAddressError
        message: controller.edits.addressError
        onDismissed: controller.dismissAddressError()
    }
    MessageAlert {
        objectName: "renameErrorAlert"
        heading: "Không đổi được tên"
        // A rename left while it was saved (the alert closed meanwhile) tells its failure here.
        shown: controller.edits.hasRenameError && !renameAlert.saving
        message: controller.edits.renameError
        onDismissed: controller.dismissRenameError()
    }
    LabelPickerSheet {
        objectName: "detailLabelPicker"
        picker: controller.picker
        labels: root.labelChooser ? root.labelChooser.entries : []
        onClosed: controller.endTagging()
    }
    AddFieldSheet {
        id: addFieldSheet
        objectName: "addFieldSheet"
    }
    // Made only while a recording plays: the media player reaches for the audio system when it is made.
    Loader {
        id: playerLoader
        active: controller.callLog.hasPlaying
        sourceComponent: RecordingPlayerSheet {
            objectName: "recordingPlayer"
            shown: true
            source: controller.callLog.playingUrl
            recordingTitle: controller.callLog.playingTitle
            date: controller.callLog.playingDate
            onDismissed: controller.dismissPlaying()
        }
    }
}
