/*
 * Reads ids out of an event's stored JSON bytes and builds gateway group names from room names.
 * The id lookups parse the payload afresh on each call and give an empty string when it is not a
 * JSON object.
 */
#include "realtimeevent.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace marovelle {

std::optional<QJsonObject> RealtimeEvent::object() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

namespace {

QString textOf(const QJsonObject& object, QLatin1StringView snake, QLatin1StringView camel)
{
    // An empty string counts as missing, so {"conversation_id": "", "conversationId": "c7"} gives
    // "c7"; when both are filled, the snake spelling wins.
    for (const QLatin1StringView key : {snake, camel}) {
        const QJsonValue value = object.value(key);
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

} // namespace

QString RealtimeEvent::conversationId() const
{
    const std::optional<QJsonObject> payload = object();
    return payload ? textOf(*payload, "conversation_id"_L1, "conversationId"_L1) : QString();
}

QString RealtimeEvent::subject() const
{
    const std::optional<QJsonObject> payload = object();
    if (!payload)
        return {};
    const QString conversation = textOf(*payload, "conversation_id"_L1, "conversationId"_L1);
    return conversation.isEmpty() ? textOf(*payload, "internal_chat_id"_L1, "internalChatId"_L1) : conversation;
}

QString RealtimeEvent::groupForRoom(const QString& room)
{
    // "Phòng 1" becomes "marovelle_ws_Ph_ng_1": the "ò" and the space each turn into "_".
    QString out = u"marovelle_ws_"_s;
    // Scalar by scalar, not UTF-16 unit by unit: a letter outside the basic plane is one "_", not two.
    for (const char32_t scalar : room.toUcs4()) {
        const bool kept = (scalar >= U'a' && scalar <= U'z') || (scalar >= U'A' && scalar <= U'Z')
            || (scalar >= U'0' && scalar <= U'9') || scalar == U'_' || scalar == U'-';
        // Kept scalars are ASCII, so narrowing them to char16_t loses nothing.
        out.append(kept ? QChar(char16_t(scalar)) : u'_');
    }
    return out;
}

} // namespace marovelle
