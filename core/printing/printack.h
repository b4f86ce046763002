#pragma once

#include "foundation/json.h"

#include <QString>

#include <optional>

namespace marovelle {

// The service's reply to every remote-print call. Nothing reads it: decoding it only proves that the reply
// is the object the protocol promises (an empty body or a number in "id" is a failed call).
struct PrintAck {
    std::optional<QString> id;
    std::optional<QString> status;

    bool operator==(const PrintAck&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &PrintAck::id), json::field("status", &PrintAck::status)};
    }
};

} // namespace marovelle
