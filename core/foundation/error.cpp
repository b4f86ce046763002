/*
 * Carries QString messages across the char-based what() of std::exception.
 */
#include "error.h"

namespace marovelle {

const char* Error::what() const noexcept
{
    // Held in a member so that the returned pointer stays valid after the return.
    m_what = message().toUtf8();
    return m_what.constData();
}

QString describeException(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace marovelle
