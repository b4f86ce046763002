import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The bar over a page that may be pushed on a stack: the back control ("‹", read as "Quay lại") while the
// page sits above another one, and the page's title in the middle. The control pops the page off its stack.
ToolBar {
    id: root

    // The page the bar heads; its StackView attachment decides the back control.
    required property Page page

    background: Rectangle { color: Theme.barBackground }

    RowLayout {
        anchors.fill: parent
        ToolButton {
            id: back
            objectName: "backButton"
            text: "‹"
            font.pixelSize: 22
            visible: root.page.StackView.view !== null && root.page.StackView.index > 0
            onClicked: root.page.StackView.view.pop()
            Accessible.name: "Quay lại"
        }
        Label {
            objectName: "barTitle"
            text: root.page.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        // Balances the back control, so that the title stays in the middle of the bar.
        Item {
            visible: back.visible
            Layout.preferredWidth: back.implicitWidth
        }
    }
}
