import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet through which the signed-in user deletes the account: what deletion does to their
// workspaces, the retyped e-mail, and the re-authentication of the way they signed in. It closes once the
// account is deleted; the session then takes the app back to the sign-in screen.
Dialog {
    id: sheet
    objectName: "deleteAccountSheet"

    readonly property alias editor: editor
    readonly property color destructiveColor: "#ff3b30"

    modal: true

    Overlay.modal: SheetDim {}
    // No way out while a deletion runs.
    closePolicy: editor.working ? Popup.NoAutoClose : Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(parent ? parent.height - 32 : 680, 680)
    padding: 0

    DeleteAccountEditor {
        id: editor
        session: Session
        onFinished: sheet.close()
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "cancelButton"
                text: "Hủy"
                enabled: !editor.working
                onClicked: sheet.close()
            }
            Label {
                text: "Xóa tài khoản"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Item { Layout.preferredWidth: 56 }
        }
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    component SectionHeader: Label {
        color: Theme.secondaryLabel
        font.pixelSize: 13
        topPadding: 8
    }
    // One consequence: our own text, whose **spans** are shown bold. (Styled text rather than Markdown:
    // Qt 6.4 sizes a wrapped Markdown label in a layout for a far narrower width than it gets.)
    component Bullet: Label {
        required property string line
        text: "• " + line.replace(/\*\*(.+?)\*\*/g, "<b>$1</b>")
        textFormat: Text.StyledText
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }

    Flickable {
        id: form
        objectName: "form"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: form.width - 32
            spacing: 10

            // Placed by hand: a wrapping label beside an icon confuses Qt 6.4's row layout.
            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(warningText.implicitHeight, 18)
                SymbolIcon {
                    objectName: "warningIcon"
                    name: "exclamationmark.triangle.fill"
                    color: sheet.destructiveColor
                    width: 18
                    height: 18
                    y: (parent.height - height) / 2
                }
                Label {
                    id: warningText
                    x: 26
                    width: parent.width - x
                    text: "Việc này xóa vĩnh viễn tài khoản của bạn và không thể hoàn tác."
                    color: sheet.destructiveColor
                    wrapMode: Text.WordWrap
                }
            }

            SectionHeader { text: "Điều gì sẽ xảy ra" }
            ColumnLayout {
                objectName: "consequences"
                spacing: 6
                Layout.fillWidth: true
                Bullet { line: "Tài khoản đăng nhập và hồ sơ của bạn bị xóa." }
                Bullet {
                    objectName: "memberBullet"
                    visible: editor.ownedWorkspaces.length === 0
                    line: "Bạn sẽ rời khỏi các workspace mình đang tham gia; dữ liệu của các workspace đó vẫn giữ nguyên cho người khác."
                }
                Bullet {
                    objectName: "ownerBullet"
                    visible: editor.ownedWorkspaces.length > 0
                    line: "Workspace do bạn sở hữu: nếu còn thành viên khác thì **quyền chủ được chuyển** cho một thành viên (ưu tiên quản trị viên); nếu chỉ có mình bạn thì **xóa hẳn cùng toàn bộ dữ liệu** (kênh chat, hội thoại, khách hàng, đơn hàng, sản phẩm…)."
                }
                // A positioner holds the repeated lines (see ProfileView).
                Column {
                    objectName: "ownedWorkspaces"
                    Layout.fillWidth: true
                    Repeater {
                        model: editor.ownedWorkspaces
                        Label {
                            required property string modelData
                            objectName: "ownedWorkspace"
                            width: content.width // not the Column's: it takes its size from its lines
                            text: "• " + modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 13 // footnote
                            leftPadding: 14
                            elide: Text.ElideRight
                        }
                    }
                }
                Bullet {
                    objectName: "othersBullet"
                    visible: editor.ownedWorkspaces.length > 0
                    line: "Bạn sẽ rời khỏi các workspace của người khác."
                }
                Bullet { line: "Chứng từ thanh toán gói dịch vụ được giữ lại theo quy định kế toán nhưng không còn gắn với bạn." }
                Bullet { line: "Thiết bị này sẽ ngừng nhận thông báo." }
            }

            SectionHeader { text: "Xác nhận" }
            TextField {
                objectName: "emailField"
                placeholderText: "Nhập email để xác nhận"
                text: editor.typedEmail
                onTextEdited: editor.typedEmail = text
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                enabled: !editor.working
                Accessible.name: "Nhập email để xác nhận"
                Layout.fillWidth: true
            }
            Label {
                objectName: "emailFooter"
                text: "Gõ lại đúng email của tài khoản: " + editor.accountEmail
                textFormat: Text.PlainText
                color: Theme.secondaryLabel
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            Loader {
                objectName: "confirmControl"
                Layout.fillWidth: true
                Layout.topMargin: 8
                sourceComponent: editor.method === Session.Apple ? appleControl
                               : editor.method === Session.Google ? googleControl
                               : editor.method === Session.Password ? passwordControl : undeterminedControl
            }
            Label {
                objectName: "errorText"
                visible: editor.hasError
                text: editor.errorText
                textFormat: Text.PlainText
                color: sheet.destructiveColor
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: appleControl
        Button {
            objectName: "appleButton"
            implicitHeight: 46
            enabled: editor.canConfirm
            opacity: editor.emailMatches ? 1.0 : 0.4
            Accessible.name: "Tiếp tục với Apple"
            background: Rectangle { color: "black"; radius: 8 }
            contentItem: RowLayout {
                spacing: 6
                Item { Layout.fillWidth: true }
                SymbolIcon { name: "apple.logo"; color: "white"; Layout.preferredWidth: 16; Layout.preferredHeight: 18 }
                Label { text: "Tiếp tục với Apple"; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
                Item { Layout.fillWidth: true }
            }
            onClicked: editor.confirm()
        }
    }

    Component {
        id: googleControl
        DestructiveButton {
            objectName: "googleButton"
            text: "Xác thực bằng Google và xóa tài khoản"
        }
    }

    Component {
        id: passwordControl
        ColumnLayout {
            spacing: 10
            TextField {
                objectName: "passwordField"
                placeholderText: "Mật khẩu"
                echoMode: TextInput.Password
                text: editor.password
                onTextEdited: editor.password = text
                enabled: !editor.working
                Accessible.name: "Mật khẩu"
                Layout.fillWidth: true
            }
            DestructiveButton {
                objectName: "passwordButton"
                text: "Xóa tài khoản"
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: undeterminedControl
        Label {
            objectName: "undeterminedText"
            text: "Không xác định được cách đăng nhập. Hãy đăng xuất, đăng nhập lại rồi thử lại."
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }

    component DestructiveButton: Button {
        id: button
        enabled: editor.canConfirm
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 6
            Item { Layout.fillWidth: true }
            SymbolIcon { name: "trash"; color: sheet.destructiveColor; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
            Label { text: button.text; color: sheet.destructiveColor }
            Item { Layout.fillWidth: true }
        }
        onClicked: editor.confirm()
    }

    // While deleting: a panel over the whole form.
    Rectangle {
        objectName: "workingOverlay"
        anchors.fill: parent
        visible: editor.working
        color: "#33000000"
        // Swallows clicks so nothing underneath reacts.
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: 160
            height: 110
            radius: 14
            color: Theme.barBackground
            ColumnLayout {
                anchors.centerIn: parent
                BusyIndicator { running: editor.working; Layout.alignment: Qt.AlignHCenter }
                Label { text: "Đang xóa…"; Layout.alignment: Qt.AlignHCenter }
            }
        }
    }
}
