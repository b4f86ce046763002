#pragma once

#include "profile.h"
#include "workspace.h"

namespace marovelle {

// The reply of the login endpoint: the user and all of the user's workspaces, in the service's order.
// Strict: one malformed workspace fails the whole reply, since a silently missing shop would look like lost
// access.
struct LoginResponse {
    Profile user;
    QList<Workspace> workspaces;

    bool operator==(const LoginResponse&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("user", &LoginResponse::user),
                          json::field("workspaces", &LoginResponse::workspaces)};
    }
};

} // namespace marovelle
