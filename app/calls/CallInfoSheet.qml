import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The member's PBX account in the current workspace: the workspace, the extension (or its loading, or "—"),
// why the last refresh failed, and the way to have the PBX password issued anew. Showing it refreshes the
// account once (the engine answers from its cache when it holds one for the workspace); the rotation runs in
// the engine and goes on when the sheet closes. Everything it shows is the engine's and the session's.
Item {
    id: root
    objectName: "callInfoSheet"

    // Asks the presenter to close the sheet.
    signal closeRequested()

    readonly property alias confirmDialog: confirmRotate
    readonly property bool loading: CallEngine.info.isLoading
    readonly property string extensionNumber: CallEngine.info.extensionNumber
    readonly property string infoError: CallEngine.info.error

    implicitWidth: 420
    implicitHeight: 460

    // The refresh of each presentation; the sheet is made anew for each one.
    Component.onCompleted: CallEngine.refreshInfo(false)

    // One row of the account card: the label and, at the trailing edge, what the row holds.
    component ValueRow: RowLayout {
        id: valueRow
        property string label
        default property alias value: trailing.data
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.preferredHeight: 44
        Label {
            text: valueRow.label
            font.pixelSize: 17
        }
        Item { Layout.fillWidth: true }
        Item {
            id: trailing
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    component Footer: Label {
        Layout.fillWidth: true
        leftPadding: 16
        rightPadding: 16
        wrapMode: Text.WordWrap
        color: Theme.secondaryLabel
        font.pixelSize: 13
    }

    component Card: Rectangle {
        default property alias rows: card.data
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight
        radius: 10
        color: "white"
        ColumnLayout {
            id: card
            width: parent.width
            spacing: 0
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.chatOther
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The bar: the inline title and "Xong".
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Label {
                anchors.centerIn: parent
                text: "Cuộc gọi"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Button {
                objectName: "doneButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: "Xong"
                font.weight: Font.DemiBold
                palette.buttonText: Theme.blue
                onClicked: root.closeRequested()
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: form
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 8

                Card {
                    ValueRow {
                        label: "Workspace"
                        Label {
                            objectName: "workspaceValue"
                            text: Session.workspaceId !== "" ? Session.workspaceName : "—"
                            textFormat: Text.PlainText
                            color: Theme.secondaryLabel
                            font.pixelSize: 17
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        implicitHeight: 1
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }
                    ValueRow {
                        objectName: "extensionRow"
                        label: "Extension"
                        BusyIndicator {
                            objectName: "extensionProgress"
                            visible: root.loading
                            running: visible
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        Label {
                            objectName: "extensionValue"
                            visible: !root.loading
                            text: root.extensionNumber !== "" ? root.extensionNumber : "—"
                            textFormat: Text.PlainText
                            color: root.extensionNumber !== "" ? "black" : Theme.secondaryLabel
                            font.pixelSize: 17
                            font.weight: root.extensionNumber !== "" ? Font.DemiBold : Font.Normal
                            font.family: root.extensionNumber !== "" ? "DejaVu Sans Mono" : Theme.bodyFont.family
                        }
                    }
                }
                Footer {
                    text: "Extension được cấp tự động khi bạn vào workspace và gắn với workspace này; mỗi workspace có tổng đài và số hotline riêng. Không cần nhập gì thêm, chỉ cần bấm nút gọi ở khung chat hoặc trong thông tin khách hàng."
                }

                Card {
                    objectName: "errorSection"
                    visible: root.infoError !== ""
                    Layout.topMargin: 8
                    Label {
                        objectName: "errorText"
                        Layout.fillWidth: true
                        Layout.margins: 12
                        Layout.leftMargin: 16
                        text: root.infoError
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: "#ff3b30"
                        font.pixelSize: 13
                    }
                }

                Card {
                    Layout.topMargin: 16
                    ItemDelegate {
                        objectName: "rotateButton"
                        Layout.fillWidth: true
                        enabled: root.extensionNumber !== "" && !root.loading
                        text: "Cấp lại mật khẩu tổng đài"
                        palette.text: "#ff3b30"
                        palette.windowText: "#ff3b30"
                        font.pixelSize: 17
                        leftPadding: 16
                        opacity: enabled ? 1 : 0.4
                        background: null
                        onClicked: confirmRotate.open()
                    }
                }
                Footer {
                    text: "Dùng khi nghi ngờ lộ mật khẩu. Các thiết bị khác của bạn tự lấy mật khẩu mới ở lần gọi sau."
                }
            }
        }
    }

    Dialog {
        id: confirmRotate
        objectName: "confirmRotateDialog"
        title: "Cấp lại mật khẩu tổng đài?"
        modal: true
        Overlay.modal: SheetDim {}
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 40 : 360, 360)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        footer: ConfirmButtons {
            cancelName: "rotateCancel"
            actionName: "rotateConfirm"
            actionText: "Cấp lại"
            destructive: true
            onConfirmed: {
                confirmRotate.close()
                // The engine's own work: it goes on when this sheet closes.
                CallEngine.refreshInfo(true)
            }
        }
    }
}
