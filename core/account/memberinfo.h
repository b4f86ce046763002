#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// One entry of a workspace's member list, reduced to what the permission computation reads. Every key is
// optional, but a value of the wrong type fails the member (and with it the whole list reply).
struct MemberInfo {
    struct User {
        std::optional<QString> id;

        bool operator==(const User&) const = default;
        static constexpr auto fields() { return std::tuple{json::field("id", &User::id)}; }
    };

    struct Group {
        std::optional<QList<QString>> permissions; // the slugs of this permission group

        bool operator==(const Group&) const = default;
        static constexpr auto fields() { return std::tuple{json::field("permissions", &Group::permissions)}; }
    };

    std::optional<User> user;
    std::optional<QList<QString>> permissions; // slugs granted to the member directly
    std::optional<QList<Group>> groups;

    bool operator==(const MemberInfo&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("user", &MemberInfo::user), json::field("permissions", &MemberInfo::permissions),
                          json::field("groups", &MemberInfo::groups)};
    }
};

} // namespace marovelle
