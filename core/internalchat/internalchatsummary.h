#pragma once

#include "foundation/json.h"

#include <QHashFunctions>

#include <optional>

namespace marovelle {

// One row of the internal chat list. Strict: a missing id or type, or a value of the wrong type anywhere,
// fails the whole list. The list model edits the optional fields of its copies locally.
struct InternalChatSummary {
    QString id;
    QString type; // "direct" or "group"
    std::optional<QString> name;
    std::optional<QString> photoUrl;
    std::optional<QString> directUserId;
    std::optional<int> memberCount;
    std::optional<QString> myRole; // "admin" or "member"
    std::optional<bool> muted;
    std::optional<int> unreadCount;
    std::optional<QDateTime> lastMessageAt;
    std::optional<QString> lastMessagePreview; // as the service writes it
    std::optional<QString> lastMessageType;
    std::optional<QString> lastMessageSenderName;
    std::optional<int> mentionCount;

    bool operator==(const InternalChatSummary&) const = default;

    // The name when it is not empty (blanks included), else "Nhóm" for a group and "Đồng nghiệp" otherwise.
    QString displayName() const;
    bool isGroup() const { return type == u"group"; }
    int unread() const { return unreadCount.value_or(0); }
    int mentions() const { return mentionCount.value_or(0); }
    bool isMuted() const { return muted.value_or(false); }

    static constexpr auto fields()
    {
        using S = InternalChatSummary;
        return std::tuple{json::field("id", &S::id),
                          json::field("type", &S::type),
                          json::field("name", &S::name),
                          json::field("photoUrl", &S::photoUrl),
                          json::field("directUserId", &S::directUserId),
                          json::field("memberCount", &S::memberCount),
                          json::field("myRole", &S::myRole),
                          json::field("muted", &S::muted),
                          json::field("unreadCount", &S::unreadCount),
                          json::field("lastMessageAt", &S::lastMessageAt),
                          json::field("lastMessagePreview", &S::lastMessagePreview),
                          json::field("lastMessageType", &S::lastMessageType),
                          json::field("lastMessageSenderName", &S::lastMessageSenderName),
                          json::field("mentionCount", &S::mentionCount)};
    }
};

// Rows hash by their id alone: two copies of a row with other counts are unequal but land together.
inline size_t qHash(const InternalChatSummary& row, size_t seed = 0) noexcept
{
    return qHash(row.id, seed);
}

} // namespace marovelle
