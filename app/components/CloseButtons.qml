import QtQuick
import QtQuick.Controls

// The button box of a dialog that only informs: one "Đóng", laid out as ConfirmButtons lays out its pair.
DialogButtonBox {
    id: box

    property string closeName
    // The button itself, for what a dialog sets on it (its focus policy).
    readonly property alias closeButton: closeButton

    buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
    Button {
        id: closeButton
        objectName: box.closeName
        text: "Đóng"
        // Qt 6.4's tooling does not know the roles DialogButtonBox takes over from the platform's dialogs.
        DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
    }
}
