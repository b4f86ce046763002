#pragma once

#include "foundation/error.h"

namespace marovelle {

// The error of the session's own operations; its text is shown to the user unchanged.
class SessionError final : public Error {
public:
    explicit SessionError(QString message) : m_message(std::move(message)) {}
    QString message() const override { return m_message; }

private:
    QString m_message;
};

} // namespace marovelle
