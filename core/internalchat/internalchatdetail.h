#pragma once

#include <QObject>

#include "foundation/json.h"

#include <QHashFunctions>

#include <optional>

namespace marovelle {

// One member of an internal chat, known by its user id.
struct InternalChatMember {
    Q_GADGET
    // What the members sheet and the mention popup show of a member: "" for a missing e-mail or photo.
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString role MEMBER role CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email READ emailText CONSTANT)
    Q_PROPERTY(QString photoUrl READ photoText CONSTANT)

public:
    QString userId;
    QString role; // "admin" or "member"
    QString name;
    std::optional<QString> email;
    std::optional<QString> photoUrl;

    bool operator==(const InternalChatMember&) const = default;

    QString id() const { return userId; }
    bool isAdmin() const { return role == u"admin"; }
    QString emailText() const { return email.value_or(QString()); }
    QString photoText() const { return photoUrl.value_or(QString()); }

    static constexpr auto fields()
    {
        using M = InternalChatMember;
        return std::tuple{json::field("userId", &M::userId), json::field("role", &M::role),
                          json::field("name", &M::name), json::field("email", &M::email),
                          json::field("photoUrl", &M::photoUrl)};
    }
};

inline size_t qHash(const InternalChatMember& m, size_t seed = 0) noexcept
{
    return qHashMulti(seed, m.userId, m.role, m.name, m.email.value_or(QString()), m.email.has_value(),
                      m.photoUrl.value_or(QString()), m.photoUrl.has_value());
}

// One chat with its members: what the detail, create, open-direct and rename endpoints answer.
struct InternalChatDetail {
    QString id;
    QString type; // "direct" or "group"
    std::optional<QString> name;
    std::optional<QString> myRole;
    std::optional<bool> muted;
    QList<InternalChatMember> members; // in the service's order
    std::optional<InternalChatMember> directUser; // as the service sends it, not looked up in members

    bool operator==(const InternalChatDetail&) const = default;

    bool isGroup() const { return type == u"group"; }
    // Exactly "admin": a role in another case is no admin.
    bool isAdmin() const { return myRole == u"admin"; }

    static constexpr auto fields()
    {
        using D = InternalChatDetail;
        return std::tuple{json::field("id", &D::id),           json::field("type", &D::type),
                          json::field("name", &D::name),       json::field("myRole", &D::myRole),
                          json::field("muted", &D::muted),     json::field("members", &D::members),
                          json::field("directUser", &D::directUser)};
    }
};

// A user card of a page's, a reaction's or a reminder page's "users" map, keyed there by the user id.
struct ChatUser {
    QString name;
    std::optional<QString> email;
    std::optional<QString> photoUrl;

    bool operator==(const ChatUser&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &ChatUser::name), json::field("email", &ChatUser::email),
                          json::field("photoUrl", &ChatUser::photoUrl)};
    }
};

// A colleague the member may start a chat with or add to a group.
struct DirectoryUser {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> photoUrl;

    bool operator==(const DirectoryUser&) const = default;

    static constexpr auto fields()
    {
        using U = DirectoryUser;
        return std::tuple{json::field("id", &U::id), json::field("name", &U::name), json::field("email", &U::email),
                          json::field("photoUrl", &U::photoUrl)};
    }
};

inline size_t qHash(const DirectoryUser& u, size_t seed = 0) noexcept
{
    return qHashMulti(seed, u.id, u.name, u.email.value_or(QString()), u.email.has_value(),
                      u.photoUrl.value_or(QString()), u.photoUrl.has_value());
}

// The signed-in member's unread counts over all chats, as the service counts them.
struct InternalUnreadSummary {
    int unreadMessages = 0;
    int unreadChats = 0;
    int unreadMessagesUnmuted = 0; // muted chats left out

    bool operator==(const InternalUnreadSummary&) const = default;

    static constexpr auto fields()
    {
        using U = InternalUnreadSummary;
        return std::tuple{json::field("unreadMessages", &U::unreadMessages),
                          json::field("unreadChats", &U::unreadChats),
                          json::field("unreadMessagesUnmuted", &U::unreadMessagesUnmuted)};
    }
};

} // namespace marovelle
