#pragma once

#include "internalchatdetail.h"
#include "foundation/json.h"

#include <QHashFunctions>

#include <optional>

namespace marovelle {

// One message of an internal chat. Strict at every depth: one broken field, in a part, a reaction or a
// mention, fails the whole page it came in. `type` is kept as received ("text", "image", "file", "system",
// "reminder"); a type we do not know behaves like "text".
struct InternalMessage {
    struct Reply {
        std::optional<QString> messageId;
        std::optional<QString> senderId;
        std::optional<QString> preview; // as the service writes it
        std::optional<bool> deleted;
        bool operator==(const Reply&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("messageId", &Reply::messageId), json::field("senderId", &Reply::senderId),
                              json::field("preview", &Reply::preview), json::field("deleted", &Reply::deleted)};
        }
    };
    // Carried and compared only: no text is built from it.
    struct SystemInfo {
        std::optional<QString> action;
        std::optional<QString> actorId;
        std::optional<QList<QString>> targetIds;
        bool operator==(const SystemInfo&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("action", &SystemInfo::action),
                              json::field("actorId", &SystemInfo::actorId),
                              json::field("targetIds", &SystemInfo::targetIds)};
        }
    };
    struct ReminderInfo {
        std::optional<QString> id;
        QString title;
        std::optional<QString> description;
        std::optional<QDateTime> fireAt;
        std::optional<QString> createdBy;
        std::optional<QString> repeatText;
        bool operator==(const ReminderInfo&) const = default;
        static constexpr auto fields()
        {
            using R = ReminderInfo;
            return std::tuple{json::field("id", &R::id),
                              json::field("title", &R::title),
                              json::field("description", &R::description),
                              json::field("fireAt", &R::fireAt),
                              json::field("createdBy", &R::createdBy),
                              json::field("repeatText", &R::repeatText)};
        }
    };
    // One emoji with everyone who chose it, in the service's order.
    struct Reaction {
        QString emoji;
        QList<QString> userIds;
        bool operator==(const Reaction&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("emoji", &Reaction::emoji), json::field("userIds", &Reaction::userIds)};
        }
    };
    struct Mention {
        QString userId;
        QString name;
        bool operator==(const Mention&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("userId", &Mention::userId), json::field("name", &Mention::name)};
        }
    };

    QString id;
    QString chatId;
    std::optional<QString> senderId;
    QString type;
    QString content; // may be empty, never missing
    std::optional<QString> mediaUrl; // the file, or the first image
    std::optional<QList<QString>> mediaUrls; // every image of a message with several
    std::optional<QString> fileName;
    std::optional<Reply> replyTo;
    std::optional<SystemInfo> system;
    std::optional<ReminderInfo> reminder;
    std::optional<bool> deleted;
    QDateTime createdAt;
    std::optional<QList<Reaction>> reactions; // one entry per emoji
    std::optional<QList<Mention>> mentions;

    bool operator==(const InternalMessage&) const = default;

    bool isSystem() const { return type == u"system"; }
    bool isReminder() const { return type == u"reminder"; }
    bool isDeleted() const { return deleted.value_or(false); }
    // The images of an "image" message: its list when not empty, else its one address (even empty text).
    QList<QString> imageUrls() const;
    // The one-line text of the chat list and of quotes; empty once deleted.
    QString previewText() const;
    // The first emoji whose choosers include the user.
    std::optional<QString> myReaction(const QString& userId) const;
    bool isMentioning(const QString& userId) const;

    static constexpr auto fields()
    {
        using M = InternalMessage;
        return std::tuple{json::field("id", &M::id),
                          json::field("chatId", &M::chatId),
                          json::field("senderId", &M::senderId),
                          json::field("type", &M::type),
                          json::field("content", &M::content),
                          json::field("mediaUrl", &M::mediaUrl),
                          json::field("mediaUrls", &M::mediaUrls),
                          json::field("fileName", &M::fileName),
                          json::field("replyTo", &M::replyTo),
                          json::field("system", &M::system),
                          json::field("reminder", &M::reminder),
                          json::field("deleted", &M::deleted),
                          json::field("createdAt", &M::createdAt),
                          json::field("reactions", &M::reactions),
                          json::field("mentions", &M::mentions)};
    }
};

// Messages hash by their id alone, like chat rows.
inline size_t qHash(const InternalMessage& message, size_t seed = 0) noexcept
{
    return qHash(message.id, seed);
}

// A reaction change's answer: the message's whole reaction list afterwards, and the cards of its users.
struct ReactionResult {
    QString messageId;
    QList<InternalMessage::Reaction> reactions;
    std::optional<QMap<QString, ChatUser>> users;

    bool operator==(const ReactionResult&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("messageId", &ReactionResult::messageId),
                          json::field("reactions", &ReactionResult::reactions),
                          json::field("users", &ReactionResult::users)};
    }
};

// One page of a chat's messages, oldest first.
struct InternalMessagesPage {
    QList<InternalMessage> messages;
    bool hasMore = false; // older messages exist before this page
    QMap<QString, ChatUser> users;

    bool operator==(const InternalMessagesPage&) const = default;

    static constexpr auto fields()
    {
        using P = InternalMessagesPage;
        return std::tuple{json::field("messages", &P::messages), json::field("hasMore", &P::hasMore),
                          json::field("users", &P::users)};
    }
};

// The reactions a message offers, in this order.
namespace InternalReaction {
const QList<QString>& palette();
}

} // namespace marovelle
