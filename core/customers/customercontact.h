#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// One contact of a customer on a messaging channel. Strict: a field of the wrong type fails the contact, which
// the customer then skips.
struct CustomerContact {
    QString id;
    std::optional<QString> name;
    std::optional<QString> channelType; // "facebook", "zalo_oa", "email", ...
    std::optional<QString> avatar;
    std::optional<QString> phone;

    bool operator==(const CustomerContact&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &CustomerContact::id), json::field("name", &CustomerContact::name),
                          json::field("channelType", &CustomerContact::channelType),
                          json::field("avatar", &CustomerContact::avatar),
                          json::field("phone", &CustomerContact::phone)};
    }
};

} // namespace marovelle
