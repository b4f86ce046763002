import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The account that receives the transfer: one of the workspace's saved accounts (each with a menu on right
// click and swipe actions to make it the default or to ask for its deletion), or a new account typed here
// and saved on the way when the switch is on. Deleting is only asked for: the form confirms it.
ColumnLayout {
    id: section
    objectName: "accountSection"

    required property PaymentQRViewModel model

    // A saved account's delete action ({id, title}); the form asks before anything is deleted.
    signal deleteRequested(var account)

    spacing: 2

    Repeater {
        model: section.model.account.accounts
        delegate: SwipeDelegate {
            id: row
            required property paymentQRAccountRow modelData
            readonly property string accountId: modelData.id
            readonly property bool chosen: section.model.account.selectedAccountId === accountId && !section.model.account.usesNewAccount
            objectName: "account_" + accountId
            Layout.fillWidth: true
            padding: 8
            // A tap while the actions show only closes them.
            onClicked: {
                if (row.secondaryClick)
                    return
                if (swipe.position === 0)
                    section.model.chooseAccount(row.accountId)
                else
                    swipe.close()
            }
            swipe.onCompleted: {
                swipe.close()
                section.deleteRequested(row.modelData)
            }

            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 6
                        Label {
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            color: palette.text
                        }
                        Label {
                            objectName: "defaultBadge"
                            visible: row.modelData.isDefault
                            text: "Mặc định"
                            color: "#248a3d"
                            font.weight: Font.DemiBold
                            font.pixelSize: 11
                            leftPadding: 6
                            rightPadding: 6
                            topPadding: 2
                            bottomPadding: 2
                            background: Rectangle { color: Qt.rgba(0.204, 0.78, 0.349, 0.15); radius: height / 2 }
                        }
                    }
                    Label {
                        objectName: "accountSubtitle"
                        visible: row.modelData.subtitle !== ""
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        color: Theme.secondaryLabel
                        font.pixelSize: 12
                    }
                }
                SymbolIcon {
                    objectName: "chosenMark"
                    visible: row.chosen
                    name: "checkmark.circle.fill"
                    color: Theme.blue
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                }
            }

            // A secondary click only opens the menu. The row is a button that Qt 6.4 also clicks with the
            // secondary button, right after this handler's tap: that click must not choose the account.
            property bool secondaryClick: false
            function endSecondaryClick() { secondaryClick = false }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    row.secondaryClick = true
                    Qt.callLater(row.endSecondaryClick) // qmllint disable type
                    accountMenu.popup()
                }
            }
            Menu {
                id: accountMenu
                objectName: "accountMenu"
                ShellMenuItem {
                    objectName: "menuMakeDefault"
                    visible: !row.modelData.isDefault
                    height: visible ? implicitHeight : 0
                    text: "Đặt mặc định"
                    symbol: "star"
                    onTriggered: section.model.startMakeDefault(row.accountId)
                }
                ShellMenuItem {
                    objectName: "menuDelete"
                    text: "Xóa tài khoản"
                    symbol: "trash"
                    destructive: true
                    onTriggered: section.deleteRequested(row.modelData)
                }
            }

            // Behind the row: "Xóa" (a full swipe takes it) and, for an account that is not the default, "Mặc
            // định". The actions only stage or start work after the tap's event, since the list may change.
            swipe.right: Row {
                anchors.right: parent.right
                height: row.height
                Rectangle {
                    objectName: "swipeDefault"
                    visible: !row.modelData.isDefault
                    width: 96
                    height: row.height
                    color: "#34c759"
                    Label { anchors.centerIn: parent; text: "Mặc định"; color: "white"; font.weight: Font.DemiBold }
                    TapHandler {
                        onTapped: {
                            row.swipe.close()
                            Qt.callLater(section.model.startMakeDefault, row.accountId)
                        }
                    }
                }
                Rectangle {
                    objectName: "swipeDelete"
                    width: 80
                    height: row.height
                    color: "#ff3b30"
                    Label { anchors.centerIn: parent; text: "Xóa"; color: "white"; font.weight: Font.DemiBold }
                    TapHandler {
                        onTapped: {
                            row.swipe.close()
                            section.deleteRequested(row.modelData)
                        }
                    }
                }
            }
        }
    }

    ItemDelegate {
        objectName: "newAccountRow"
        Layout.fillWidth: true
        padding: 8
        onClicked: section.model.chooseNewAccount()
        contentItem: RowLayout {
            Label { text: "+ Nhập tài khoản khác"; color: palette.text; Layout.fillWidth: true }
            SymbolIcon {
                objectName: "newAccountMark"
                visible: section.model.account.usesNewAccount
                name: "checkmark.circle.fill"
                color: Theme.blue
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
        }
    }

    ColumnLayout {
        objectName: "newAccountEntry"
        visible: section.model.account.usesNewAccount
        Layout.fillWidth: true
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Ngân hàng" }
            ComboBox {
                id: bankPicker
                objectName: "bankPicker"
                Layout.fillWidth: true
                model: {
                    const choices = [{ bin: "", title: "Chọn ngân hàng" }]
                    const banks = section.model.account.banks
                    for (let i = 0; i < banks.length; ++i)
                        choices.push(banks[i])
                    return choices
                }
                textRole: "title"
                valueRole: "bin"
                currentIndex: Math.max(0, indexOfValue(section.model.account.newBankBin))
                onActivated: section.model.account.newBankBin = currentValue
                // The style's own arrow is a picture that Qt 6.4 never releases; a drawn symbol takes its place.
                indicator: SymbolIcon {
                    x: bankPicker.width - width - 8
                    y: (bankPicker.height - height) / 2
                    width: 12
                    height: 12
                    name: "chevron.down"
                    color: Theme.secondaryLabel
                }
                // Bank names are shown as they come, never as markup.
                delegate: ItemDelegate {
                    id: bankRow
                    required property paymentQRBankRow modelData
                    required property int index
                    width: bankPicker.width
                    highlighted: bankPicker.highlightedIndex === index
                    contentItem: Label {
                        text: bankRow.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                }
            }
        }
        TextField {
            objectName: "accountNoField"
            Layout.fillWidth: true
            placeholderText: "Số tài khoản"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: section.model.account.newAccountNo
            onTextEdited: section.model.account.newAccountNo = text
        }
        TextField {
            objectName: "accountNameField"
            Layout.fillWidth: true
            placeholderText: "Tên chủ tài khoản (NGUYEN VAN A)"
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            text: section.model.account.newAccountName
            onTextEdited: section.model.account.newAccountName = text
        }
        Switch {
            objectName: "saveAccountSwitch"
            text: "Lưu để lần sau chỉ cần chọn"
            checked: section.model.account.saveNewAccount
            onToggled: section.model.account.saveNewAccount = checked
        }
    }
}
