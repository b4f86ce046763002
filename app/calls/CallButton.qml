import QtQuick
import QtQuick.Controls
import Marovelle

// The phone button beside a customer: shown only for a number the call engine can dial (and only while a
// call engine is installed), otherwise absent and taking no space. It hands the number as stored and the
// name to the engine.
ToolButton {
    id: root

    property string phone
    property string name

    visible: CallDialer.canDial(root.phone)
    Accessible.name: "Gọi điện cho " + root.name
    contentItem: SymbolIcon {
        implicitWidth: 18
        implicitHeight: 18
        name: "phone.fill"
        color: Theme.blue
    }
    onClicked: CallDialer.requestCall(root.phone, root.name)
}
