#pragma once

#include "account/profile.h"
#include "foundation/error.h"

namespace marovelle {

// A display name the session refuses before asking the service: empty once its whitespace is collapsed, or
// longer than Profile::maxNameLength characters.
class RenameError final : public Error {
public:
    enum class Kind { Invalid };
    explicit RenameError(Kind kind = Kind::Invalid) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString message() const override
    {
        return QStringLiteral("Tên không được để trống và tối đa ") + QString::number(Profile::maxNameLength)
               + QStringLiteral(" ký tự");
    }

private:
    Kind m_kind;
};

} // namespace marovelle
