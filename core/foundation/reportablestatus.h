#pragma once

#include <QtGlobal>

#include <exception>
#include <optional>

namespace marovelle {

// Errors that carry an HTTP-like status implement this, so that error reporting can drop the statuses that
// are no fault of the program without the foundation depending on the API layer.
class HasStatus {
public:
    virtual ~HasStatus() = default;
    virtual qint64 statusCode() const = 0;
};

inline std::optional<long long> reportableStatusOf(const std::exception& error)
{
    if (const auto* withStatus = dynamic_cast<const HasStatus*>(&error))
        return withStatus->statusCode();
    return std::nullopt;
}

} // namespace marovelle
