#pragma once

#include "teamgroup.h"

#include <optional>

namespace marovelle {

// A member of the workspace or a pending invitation (status "invited", no account yet). Only the id is
// required: one odd field never hides a person from the team screens. `groups` are the member's groups as
// full records for display (a bad element is dropped with one warning); `groupIds` are what the editors change.
struct TeamMember {
    // The member's account. A present field of the wrong type fails the whole person, and the member then
    // has none.
    struct Person {
        std::optional<QString> id;
        std::optional<QString> displayName;
        std::optional<QString> email;
        std::optional<QString> photoUrl;

        bool operator==(const Person&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("id", &Person::id), json::field("displayName", &Person::displayName),
                              json::field("email", &Person::email), json::field("photoUrl", &Person::photoUrl)};
        }
    };

    QString id; // the member's id in the workspace (member paths use it)
    std::optional<QString> userId; // the account's id; none for an invitation nobody accepted yet
    QString email;
    QString status = QStringLiteral("active");
    QStringList groupIds;
    QList<TeamGroup> groups;
    QStringList permissions; // extra slugs granted outside the groups
    DataScope dataScope;
    std::optional<Person> user;
    std::optional<QString> inviteUrl;

    bool operator==(const TeamMember&) const = default;

    // Exactly "invited", case-sensitive.
    bool isInvited() const { return status == u"invited"; }
    // The account's name when it has a non-empty one (not trimmed), else the e-mail.
    QString displayName() const;

    static TeamMember fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// By id alone, like TeamGroup.
inline size_t qHash(const TeamMember& member, size_t seed = 0) noexcept
{
    return qHash(member.id, seed);
}

// What an invitation answers: the link of the invitation, when the service made one. A link of another
// type than text fails the reply.
struct InviteResult {
    std::optional<QString> inviteUrl;

    bool operator==(const InviteResult&) const = default;
    static constexpr auto fields() { return std::tuple{json::field("inviteUrl", &InviteResult::inviteUrl)}; }
};

} // namespace marovelle
