#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// The local rules of deleting one's own account.
class AccountDeletionRules {
public:
    // Whether the user typed their own account e-mail: both trimmed of whitespace and line breaks and
    // compared without regard to case. An account without an e-mail can never be confirmed this way.
    static bool emailMatches(const QString& typed, const std::optional<QString>& account);

    AccountDeletionRules() = delete;
};

} // namespace marovelle
