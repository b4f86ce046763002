#pragma once

#include "foundation/error.h"

namespace marovelle {

// A refusal of the account deletion itself (nobody signed in, a mismatched e-mail, a refused password, no
// browser); its text is shown to the user unchanged.
class AccountDeletionError final : public Error {
public:
    explicit AccountDeletionError(QString message) : m_message(std::move(message)) {}
    QString message() const override { return m_message; }

private:
    QString m_message;
};

} // namespace marovelle
