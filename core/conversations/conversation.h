#pragma once

#include "conversationstatus.h"

#include <QDateTime>
#include <QHashFunctions>

#include <optional>

namespace marovelle {

// One customer conversation on one messaging channel. Decoded strictly: any missing required key or value of
// the wrong type fails the conversation (inside a page it is skipped and counted). Conversations come only
// from decoding; the view models change the mutable fields in place.
struct Conversation {
    QString id;
    ConversationStatus status = ConversationStatus::Open;
    std::optional<QString> channelId;
    std::optional<QString> channelType; // the channel key: "facebook", "zalo_oa", ...
    std::optional<QString> channelName;
    std::optional<QString> contactId;
    std::optional<QString> contactName;
    std::optional<QString> contactAvatar;
    std::optional<QString> contactPhone;
    std::optional<bool> contactIsGroup;
    std::optional<QString> customerId;  // the customer record linked to the contact
    std::optional<QString> lastMessage; // text preview of the latest message
    std::optional<QString> lastMessageType;
    std::optional<QDateTime> lastMessageAt;
    std::optional<qint64> unreadCount;

    bool operator==(const Conversation&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Conversation::id),
                          json::field("status", &Conversation::status),
                          json::field("channelId", &Conversation::channelId),
                          json::field("channelType", &Conversation::channelType),
                          json::field("channelName", &Conversation::channelName),
                          json::field("contactId", &Conversation::contactId),
                          json::field("contactName", &Conversation::contactName),
                          json::field("contactAvatar", &Conversation::contactAvatar),
                          json::field("contactPhone", &Conversation::contactPhone),
                          json::field("contactIsGroup", &Conversation::contactIsGroup),
                          json::field("customerId", &Conversation::customerId),
                          json::field("lastMessage", &Conversation::lastMessage),
                          json::field("lastMessageType", &Conversation::lastMessageType),
                          json::field("lastMessageAt", &Conversation::lastMessageAt),
                          json::field("unreadCount", &Conversation::unreadCount)};
    }

    // The contact name when it is not empty, else the phone (even an empty one), else "Khách hàng".
    QString displayName() const;
    qint64 unread() const { return unreadCount.value_or(0); }
};

// By id alone: a conversation keeps its hash while its status, name, preview, time or count change.
inline size_t qHash(const Conversation& conversation, size_t seed = 0) noexcept
{
    return ::qHash(conversation.id, seed);
}

} // namespace marovelle
