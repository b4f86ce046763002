import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The content of the window: the screen of the session's phase (loading, sign-in, the signed-in main view)
// and, above whichever is shown, the session's one-shot notice.
Item {
    id: root

    property AppSession session

    // The session decides once its identity listener is in place.
    Component.onCompleted: {
        if (session)
            session.start()
        showNotice()
    }

    Loader {
        id: screen
        objectName: "rootScreen"
        anchors.fill: parent
        sourceComponent: {
            if (!root.session)
                return null
            switch (root.session.phase) {
            case AppSession.SignedOut: return signIn
            case AppSession.SignedIn: return main
            }
            return loading
        }
    }

    Component {
        id: loading
        Item {
            objectName: "loadingScreen"
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: true }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Đang tải…"
                    color: Theme.secondaryLabel
                }
            }
        }
    }
    Component {
        id: signIn
        LoginView { objectName: "loginView"; session: root.session }
    }
    Component {
        id: main
        MainView { objectName: "mainView"; session: root.session }
    }

    // The session's notice, over every screen. Closing it in any way clears the notice; a newer notice
    // replaces the text of the one shown.
    Dialog {
        id: notice
        objectName: "noticeAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 360)
        modal: true
        Overlay.modal: SheetDim {}
        title: "Thông báo"
        closePolicy: Popup.CloseOnEscape
        onClosed: if (root.session) root.session.dismissNotice()

        Label {
            objectName: "noticeText"
            width: parent.width
            wrapMode: Text.Wrap
            text: root.session ? root.session.notice : ""
            textFormat: Text.PlainText
        }
        footer: CloseButtons {
            closeName: "noticeClose"
            closeButton.focusPolicy: Qt.NoFocus
        }
    }

    function showNotice() {
        if (root.session && root.session.notice !== "")
            notice.open()
        else
            notice.close()
    }
    Connections {
        target: root.session
        function onNoticeChanged() { root.showNotice() }
    }
    onSessionChanged: showNotice()
}
