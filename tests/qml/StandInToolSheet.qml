import QtQuick
import QtQuick.Controls

// A tool sheet as a later feature enters one into the chat's table: it takes every argument any tool sheet
// is given and records them, and closes when told.
Popup {
    property var conversation: null
    property string lastMessageId: "unset"
    property string editingOrderId: "unset"
    property string conversationId: "unset"

    signal insert(string text)
    signal send(string text)

    objectName: "standInSheet"
    modal: true
    focus: true
    width: 200
    height: 120
}
