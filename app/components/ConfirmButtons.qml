import QtQuick
import QtQuick.Controls

// The buttons of a dialog that asks before acting: "Hủy" first and the action after it, in every alert of
// the app (the platform's own order differs between desktops). A plain action accepts the dialog; a
// destructive one is red and only emits `confirmed`, so that no other way out of the dialog acts. With
// `closes` false the action too only emits `confirmed`: the dialog stays open until its owner closes it
// (a save that may fail, whose failure then shows in the dialog with the text still typed).
DialogButtonBox {
    id: box

    property string actionText
    property bool destructive: false
    property bool closes: true
    property bool actionEnabled: true
    property string cancelName
    property string actionName
    readonly property bool onlyConfirms: destructive || !closes

    signal confirmed()

    buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
    Button {
        objectName: box.cancelName
        text: "Hủy"
        // Qt 6.4's tooling does not know the roles DialogButtonBox takes over from the platform's dialogs.
        DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
    }
    Button {
        objectName: box.actionName
        text: box.actionText
        enabled: box.actionEnabled
        palette.buttonText: box.destructive ? "#ff3b30" : box.palette.buttonText
        DialogButtonBox.buttonRole: box.onlyConfirms ? DialogButtonBox.DestructiveRole // qmllint disable type
                                                     : DialogButtonBox.AcceptRole // qmllint disable type
        onClicked: if (box.onlyConfirms) box.confirmed()
    }
}
