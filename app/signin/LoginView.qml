import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sign-in screen: Google, Sign in with Apple, or e-mail and password. The session does the work; this
// screen starts attempts and shows the last failure, the session's notice and, without the identity
// configuration, a warning. A user's own cancellation of a Google or Apple sign-in is never an error here:
// the session does not report it. On a desktop the browser that Google and Apple open may never show or
// never come back, so every attempt under way can be given up ("Hủy", or Escape), which leaves the screen as
// the attempt found it; Enter in the e-mail form signs in as the button does, and typing there clears the
// last failure.
Item {
    id: root

    property AppSession session
    property string errorText
    property bool showEmail: false

    readonly property bool busy: session !== null && (session.busy || session.signingIn)
    readonly property bool canSubmitEmail: email.text !== "" && password.text !== ""

    function submitEmail() {
        if (!root.canSubmitEmail || root.busy)
            return
        root.session.clearLoginNotice()
        root.errorText = ""
        root.session.startEmailSignIn(email.text, password.text)
    }

    Connections {
        target: root.session
        function onSignInFailed(message) { root.errorText = message }
        // An attempt really started (for Apple: once the credential came back): its failure replaces the
        // previous one. A cancelled Apple request never gets here, so it leaves the line as it was.
        function onBusyChanged() { if (root.session.busy) root.errorText = "" }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 480)
        spacing: 24

        SymbolIcon {
            objectName: "logo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            name: "bubble.left.and.bubble.right.fill"
            color: Theme.blue
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Marovelle"
                font: Theme.titleFont
                color: Theme.blue
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Chăm sóc khách hàng đa kênh"
                color: Theme.secondaryLabel
            }
        }

        Rectangle {
            objectName: "configurationWarning"
            visible: root.session !== null && !root.session.identityConfigured
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: warningRow.implicitHeight + 24
            radius: 10
            color: Qt.rgba(1, 0.584, 0, 0.12)
            RowLayout {
                id: warningRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                SymbolIcon {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    Layout.alignment: Qt.AlignTop
                    name: "exclamationmark.triangle.fill"
                    color: "#ff9500"
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Chưa cấu hình Firebase: thiếu file GoogleService-Info.plist trong App/ (xem README)."
                    color: "#ff9500"
                    font.pixelSize: 13
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: controls.implicitHeight

            ColumnLayout {
                id: controls
                objectName: "signInControls"
                width: parent.width
                spacing: 12
                enabled: !root.busy

                Button {
                    id: googleButton
                    objectName: "googleButton"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    focusPolicy: Qt.NoFocus
                    text: "Đăng nhập bằng Google"
                    Accessible.name: text
                    onClicked: {
                        root.session.clearLoginNotice()
                        root.errorText = ""
                        root.session.startGoogleSignIn()
                    }
                    background: Rectangle {
                        radius: 10
                        color: googleButton.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue
                        opacity: googleButton.enabled ? 1 : 0.4
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        SymbolIcon {
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            name: "person.crop.circle.badge.checkmark"
                            color: "white"
                        }
                        Label { text: "Đăng nhập bằng Google"; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
                        Item { Layout.fillWidth: true }
                    }
                }

                Button {
                    id: appleButton
                    objectName: "appleButton"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    focusPolicy: Qt.NoFocus
                    text: "Đăng nhập bằng Apple"
                    Accessible.name: text
                    onClicked: root.session.startAppleSignIn()
                    background: Rectangle {
                        radius: 10
                        color: appleButton.down ? "#333333" : "#000000"
                        opacity: appleButton.enabled ? 1 : 0.4
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        SymbolIcon { Layout.preferredWidth: 18; Layout.preferredHeight: 18; name: "apple.logo"; color: "white" }
                        Label { text: "Đăng nhập bằng Apple"; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
                        Item { Layout.fillWidth: true }
                    }
                }

                Button {
                    objectName: "useEmailButton"
                    visible: !root.showEmail
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    focusPolicy: Qt.NoFocus
                    text: "Dùng email và mật khẩu"
                    font.pixelSize: 13
                    palette.buttonText: Theme.blue
                    onClicked: root.showEmail = true
                }

                TextField {
                    id: email
                    objectName: "emailField"
                    visible: root.showEmail
                    Layout.fillWidth: true
                    placeholderText: "Email"
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    onTextEdited: root.errorText = ""
                    onAccepted: root.submitEmail()
                }
                TextField {
                    id: password
                    objectName: "passwordField"
                    visible: root.showEmail
                    Layout.fillWidth: true
                    placeholderText: "Mật khẩu"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: root.errorText = ""
                    onAccepted: root.submitEmail()
                }
                Button {
                    objectName: "emailSignInButton"
                    visible: root.showEmail
                    Layout.fillWidth: true
                    implicitHeight: 44
                    focusPolicy: Qt.NoFocus
                    text: "Đăng nhập"
                    // As typed: an e-mail of spaces only is still something to send.
                    enabled: root.canSubmitEmail
                    onClicked: root.submitEmail()
                }

                Label {
                    objectName: "errorLine"
                    visible: root.errorText !== ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.errorText
                    textFormat: Text.PlainText
                    color: "#ff3b30"
                    font.pixelSize: 13
                }
                Label {
                    objectName: "noticeLine"
                    visible: root.session !== null && root.session.loginNotice !== ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.session ? root.session.loginNotice : ""
                    textFormat: Text.PlainText
                    color: "#ff9500"
                    font.pixelSize: 13
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Đăng nhập bằng tài khoản Marovelle của bạn."
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
            }

            BusyIndicator {
                objectName: "busyIndicator"
                anchors.centerIn: controls
                running: root.busy
                visible: root.busy
            }
        }

        Button {
            objectName: "cancelSignInButton"
            visible: root.session !== null && root.session.signingIn
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.NoFocus
            text: "Hủy"
            onClicked: root.session.cancelSignIn()
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: root.session !== null && root.session.signingIn
        onActivated: root.session.cancelSignIn()
    }
}
