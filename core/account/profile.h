#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// The signed-in user.
struct Profile {
    // The longest display name, in user-perceived characters, that a rename may set. Names that arrive from
    // the service are kept as they are, however long.
    static constexpr int maxNameLength = 60;

    QString id;
    QString email;
    std::optional<QString> displayName; // the only field that changes: the session writes a rename into it
    std::optional<QString> photoUrl;

    bool operator==(const Profile&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Profile::id), json::field("email", &Profile::email),
                          json::field("displayName", &Profile::displayName),
                          json::field("photoUrl", &Profile::photoUrl)};
    }

    // The name as the user meant it: whitespace runs of any kind collapse to one space and both ends are
    // trimmed. No value when nothing is left or when it is longer than maxNameLength characters (grapheme
    // clusters, so "ệ" counts once however it is composed).
    static std::optional<QString> normalizedName(const QString& raw);
};

} // namespace marovelle
