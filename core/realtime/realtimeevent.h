#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace marovelle {

// One event pushed by the realtime gateway. The hub looks at the name and the group, and at what the payload
// is about only to merge events about the same thing: waking a loop is all an event does, so the payload stays
// as compact JSON bytes for the few readers that need it.
struct RealtimeEvent {
    QString name;
    QString group;              // the gateway group it was sent to; empty when the record named none
    QByteArray data = "null";   // the payload as compact JSON; "null" when the event had none

    bool operator==(const RealtimeEvent&) const = default;

    // The payload when it is a JSON object.
    std::optional<QJsonObject> object() const;
    // The conversation the payload names, in either spelling the service uses ("conversation_id",
    // "conversationId"); empty when none.
    QString conversationId() const;
    // What the event is about: the conversation it names, else the internal chat ("internal_chat_id",
    // "internalChatId"); empty when it names neither.
    QString subject() const;

    // The gateway group of a room: "marovelle_ws_" and the room with every Unicode scalar outside ASCII
    // letters, digits, "_" and "-" replaced by one "_" (so the result has one character per scalar).
    static QString groupForRoom(const QString& room);
};

} // namespace marovelle
