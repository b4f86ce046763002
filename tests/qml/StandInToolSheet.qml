import QtQuick
import QtQuick.Controls
import Marovelle

// A tool sheet as a later feature enters one into the chat's table: it takes every argument any tool sheet
// is given and records them, and closes when told.
Popup {
    property AppSession session: null
    property string conversationId: "unset"
    property string customerId: "unset"
    property string contactName: "unset"
    property string contactPhone: "unset"
    property string lastMessageId: "unset"
    property string editingOrderId: "unset"

    signal insert(string text)
    signal send(string text)

    objectName: "standInSheet"
    modal: true
    focus: true
    width: 200
    height: 120
}
