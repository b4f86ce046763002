#pragma once

#include "foundation/json.h"

#include <optional>
#include <utility>

namespace marovelle {

// One reaction on a message. The service sends short codes ("/-heart", ":>") or an emoji itself.
struct MessageReaction {
    QString icon;
    std::optional<QString> reactorName;

    bool operator==(const MessageReaction&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("icon", &MessageReaction::icon),
                          json::field("reactorName", &MessageReaction::reactorName)};
    }

    // The emoji of a known code (exact match), else the icon text itself.
    QString emoji() const;

    // One (emoji, count) per distinct emoji, in the order each was first seen: a code and its own emoji
    // fall into one group, and counts never reorder the groups.
    static QList<std::pair<QString, int>> grouped(const QList<MessageReaction>& reactions);
};

} // namespace marovelle
