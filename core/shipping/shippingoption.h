#pragma once

#include "foundation/json.h"

namespace marovelle {

// A shipping channel the workspace has configured ("Kênh giao hàng"). All three keys are required; the
// channel list leaves out one that lacks any.
struct ShippingOption {
    QString id;
    QString provider;
    QString name;

    bool operator==(const ShippingOption&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &ShippingOption::id), json::field("provider", &ShippingOption::provider),
                          json::field("name", &ShippingOption::name)};
    }
};

} // namespace marovelle
