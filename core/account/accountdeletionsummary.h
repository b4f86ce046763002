#pragma once

#include "foundation/json.h"

#include <QList>

#include <optional>

namespace marovelle {

// What the service did to the user's workspaces when it deleted the account. Read leniently: a reply that is
// a JSON object always gives a summary, however incomplete; only a reply that is no object fails.
struct AccountDeletionSummary {
    struct Item {
        std::optional<QString> name; // the workspace's name
        bool operator==(const Item&) const = default;
        static constexpr auto fields() { return std::tuple{json::field("name", &Item::name)}; }
    };

    QList<Item> transferred; // owned workspaces whose ownership passed to another member
    QList<Item> deleted;     // owned workspaces deleted with their data
    int left = 0;            // other people's workspaces the user left

    bool operator==(const AccountDeletionSummary&) const = default;

    static AccountDeletionSummary fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const;
};

} // namespace marovelle
