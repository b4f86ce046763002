import QtQuick
import QtQuick.Controls
import Marovelle

// The window's content while signed in: a placeholder state (load error, no workspace, the rights of a
// workspace just chosen on their way, no permission) or the navigation shell, the sidebar in a wide window
// and the tab bar in a narrow one. The controller keeps the tabs, the selection and the long-lived work;
// leaving this view ends that work.
Item {
    id: root

    property AppSession session
    readonly property alias controller: controller
    // A regular-width window shows the sidebar; a narrower one the tab bar. The split layout needs room for
    // the rail, a list column and a detail pane at their minimum widths (TwoPane), so below that the window
    // is compact rather than squeezing the chat and its composer into a sliver.
    readonly property real regularMinimumWidth: 76 + 1 + 360 + 1 + 360
    readonly property bool regular: width >= regularMinimumWidth

    // The entry of the selected tab was chosen once more: its screen goes back to where it starts.
    signal tabChosenAgain(int tag)

    // How the window was shown before it was minimised: an opened notification brings it back that way.
    property int shownVisibility: Window.Windowed
    readonly property int windowVisibility: root.Window.visibility
    onWindowVisibilityChanged: {
        if (windowVisibility !== Window.Minimized && windowVisibility !== Window.Hidden)
            shownVisibility = windowVisibility
    }

    // The screen of an opened notification comes up in front of the member with its first click, also out
    // of the task bar.
    function bringToFront() {
        const window = root.Window.window
        if (!window)
            return
        if (window.visibility === Window.Minimized || window.visibility === Window.Hidden) {
            if (root.shownVisibility === Window.Maximized)
                window.showMaximized()
            else if (root.shownVisibility === Window.FullScreen)
                window.showFullScreen()
            else
                window.showNormal()
        }
        window.raise()
        window.requestActivate()
    }

    Connections {
        target: root.session ? root.session.pushRouter : null
        function onNotificationOpened() { root.bringToFront() }
    }

    function choose(tag) {
        const again = controller.tab === tag
        controller.tab = tag
        if (again)
            root.tabChosenAgain(tag)
    }

    MainViewController {
        id: controller
        session: root.session
        windowVisibility: root.Window.visibility
        windowActive: root.Window.active
    }

    // Everything of a call over the content: the bubble in its top-trailing corner, the call screen and the
    // call sheets over the window.
    CallOverlay {
        objectName: "callOverlay"
        anchors.fill: parent

        Loader {
            id: content
            objectName: "mainContent"
            anchors.fill: parent
            sourceComponent: {
                switch (controller.state) {
                case MainViewController.LoadError: return loadError
                case MainViewController.NoWorkspace: return noWorkspace
                case MainViewController.NoPermission: return noPermission
                case MainViewController.Loading: return loading
                }
                return shell
            }
        }
    }

    Component {
        id: loadError
        EmptyStateView {
            objectName: "loadErrorState"
            title: "Không tải được dữ liệu"
            systemImage: "wifi.exclamationmark"
            message: root.session.loadError
            Button {
                objectName: "retryButton"
                text: "Thử lại"
                highlighted: true
                focusPolicy: Qt.NoFocus
                onClicked: root.session.retrySync()
            }
            Button {
                objectName: "signOutButton"
                text: "Đăng xuất"
                focusPolicy: Qt.NoFocus
                palette.buttonText: "#ff3b30"
                onClicked: root.session.signOut()
            }
        }
    }
    Component {
        id: noWorkspace
        EmptyStateView {
            objectName: "noWorkspaceState"
            title: "Chưa có workspace"
            systemImage: "building.2"
            message: "Tài khoản của bạn chưa thuộc workspace nào. Vui lòng liên hệ quản trị viên của doanh nghiệp."
            // The way out of an account without a workspace: sign-out.
            WorkspaceMenu { session: root.session }
        }
    }
    Component {
        id: loading
        Item {
            objectName: "loadingState"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }
    Component {
        id: noPermission
        EmptyStateView {
            objectName: "noPermissionState"
            title: "Chưa được cấp quyền"
            systemImage: "lock"
            message: "Tài khoản của bạn chưa có quyền xem hội thoại trong workspace này. Liên hệ quản trị viên."
            WorkspaceMenu { session: root.session }
        }
    }

    Component {
        id: shell
        Item {
            objectName: "shell"
            // Rebuilt from scratch, with every screen in it, when the workspace or the internal-chat
            // permission changes; the selection and the visited tabs live in the controller and stay.
            Repeater {
                model: [controller.tabsKey]
                delegate: Loader {
                    anchors.fill: parent
                    sourceComponent: root.regular ? wide : compact
                }
            }
        }
    }

    Component {
        id: tabScreen
        TabScreen {
            id: tabScreenItem
            controller: root.controller
            session: root.session
            regular: root.regular
            Connections {
                target: root
                function onTabChosenAgain(tag) {
                    if (tag === tabScreenItem.tag)
                        tabScreenItem.chosenAgain()
                }
            }
        }
    }

    Component {
        id: wide
        WideShell {
            objectName: "wideShell"
            items: controller.items
            selection: controller.tab
            session: root.session
            onSelected: tag => root.choose(tag)
            Component.onCompleted: controller.visit(controller.tab)

            Connections {
                target: controller
                function onTabChanged() { controller.visit(controller.tab) }
            }

            // Every tab shown once stays alive behind the selected one; only the selected one is visible.
            Repeater {
                model: controller.items
                delegate: Loader {
                    required property int tag
                    objectName: "layer-" + tag
                    anchors.fill: parent
                    active: controller.visited.indexOf(tag) >= 0
                    visible: controller.tab === tag
                    sourceComponent: tabScreen
                    onLoaded: item.tag = tag
                }
            }
        }
    }

    Component {
        id: compact
        CompactShell {
            objectName: "compactShell"
            items: controller.items
            selection: controller.tab
            screen: tabScreen
            onSelected: tag => root.choose(tag)
        }
    }

    // The invitation to allow notifications, over the shell only. Only the sheet's own buttons close it.
    Popup {
        id: pushPrimerSheet
        objectName: "pushPrimerPopup"
        readonly property bool wanted: controller.state === MainViewController.Shell && root.session !== null
                                       && root.session.pushRouter.showPushPrimer === true
        onWantedChanged: if (wanted) open()
        Component.onCompleted: if (wanted) open()
        parent: Overlay.overlay
        modal: true
        Overlay.modal: SheetDim {}
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: parent
        width: Math.min(root.width, 520)
        // Half the window, or what the sheet needs when that is more.
        height: Math.min(root.height, Math.max(root.height / 2, implicitHeight))
        // From its file while it shows: the start compiles it only for a member it is offered to.
        contentItem: Loader {
            active: pushPrimerSheet.visible
            source: "../push/PushPrimerSheet.qml"
            onLoaded: item.closeRequested.connect(pushPrimerSheet.close) // qmllint disable type
        }
        onClosed: if (root.session) root.session.pushRouter.showPushPrimer = false
    }

    // A remote print job's progress, over everything.
    RemotePrintPopup {}
}
