#pragma once

#include "messagemetadata.h"
#include "messagereaction.h"
#include "messagestatus.h"
#include "sendertype.h"

#include <QDateTime>

#include <optional>

namespace marovelle {

// One message of a customer conversation. Only id and createdAt are required; every other field falls back
// to its default when it is missing, null or malformed, so that one odd field never hides a message.
struct Message {
    QString id;
    std::optional<QString> conversationId;
    SenderType senderType = SenderType::Contact;
    QString content;                                     // the text
    QString messageType = QStringLiteral("text");        // "text", "image", ... as the service names it
    std::optional<QString> mediaUrl;
    std::optional<MessageStatus> status;
    QDateTime createdAt;
    std::optional<MessageMetadata> metadata;             // absent also when it is not an object
    QList<MessageReaction> reactions;                    // empty when any one reaction does not decode
    // Shown before the service confirmed it; never decoded, never written, so a cached message is confirmed.
    bool isPending = false;

    bool operator==(const Message&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Message::id),
                          json::lenient("conversationId", &Message::conversationId),
                          json::lenient("senderType", &Message::senderType),
                          json::lenient("content", &Message::content),
                          json::lenient("messageType", &Message::messageType),
                          json::lenient("mediaUrl", &Message::mediaUrl),
                          json::lenient("status", &Message::status),
                          json::field("createdAt", &Message::createdAt),
                          json::lenient("metadata", &Message::metadata),
                          json::lenient("reactions", &Message::reactions)};
    }

    bool isFromAgent() const { return senderType == SenderType::Agent; }
    // An image needs its URL; an empty URL still counts as one.
    bool isImage() const { return messageType == u"image" && mediaUrl.has_value(); }
};

} // namespace marovelle
