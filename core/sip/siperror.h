#pragma once

#include "foundation/error.h"

namespace marovelle {

// Why the user agent refused an operation before anything was sent.
class SipError final : public Error {
public:
    enum class Kind {
        NotRegistered, // a call while the account is not registered
        InvalidTarget, // a callee with a control character, white space, "<", ">" or '"'
        UnsafeMessage, // a start line or header holding CR or LF (it would forge a header)
    };
    explicit SipError(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString message() const override;

private:
    Kind m_kind;
};

} // namespace marovelle
