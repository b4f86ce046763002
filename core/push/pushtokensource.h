#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// What the session reads of the push coordinator at sign-out: the device token last delivered, whose
// registration at the service it withdraws. The push coordinator implements this when it arrives.
class PushTokenSource {
public:
    virtual ~PushTokenSource() = default;
    virtual std::optional<QString> deviceToken() const = 0;
};

} // namespace marovelle
