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

    // While the session completes a sign-in with the service, the main view's files are compiled on the engine's
    // loading thread, beside the sign-in's requests: the shell is then made the moment the session is signed in,
    // instead of waiting for its files first. Held until a screen of the next phase is made.
    property Component preparedMainView: null
    function prepareMainView() {
        if (root.session && root.session.completingSignIn && !root.preparedMainView)
            root.preparedMainView = Qt.createComponent("../shell/MainView.qml", Component.Asynchronous)
    }
    Connections {
        target: root.session
        function onCompletingSignInChanged() { root.prepareMainView() }
    }

    // The screen of the phase, from its file: a start with a saved sign-in never compiles the sign-in screen, one
    // without never the main view.
    ScreenLoader {
        id: screen
        objectName: "rootScreen"
        anchors.fill: parent
        onLoaded: if (root.session && root.session.phase !== AppSession.Loading) root.preparedMainView = null
        screen: {
            if (!root.session)
                return {}
            switch (root.session.phase) {
            case AppSession.SignedOut:
                return { file: "signin/LoginView.qml", inputs: { objectName: "loginView", session: root.session } }
            case AppSession.SignedIn:
                return { file: "shell/MainView.qml", inputs: { objectName: "mainView", session: root.session } }
            }
            return { file: "root/LoadingScreen.qml" }
        }
    }

    // The session's notice, over every screen, made when the first notice comes (the start builds no closed
    // dialog). Closing it in any way clears the notice; a newer notice replaces the text of the one shown.
    property Dialog notice: null
    Component {
        id: noticeDialog
        Dialog {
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
    }

    function showNotice() {
        if (root.session && root.session.notice !== "") {
            if (!root.notice)
                root.notice = noticeDialog.createObject(root)
            root.notice.open()
        } else if (root.notice) {
            root.notice.close()
        }
    }
    Connections {
        target: root.session
        function onNoticeChanged() { root.showNotice() }
    }
    onSessionChanged: showNotice()
}
