/*
 * Looks up and sets request headers without regard to case, so setHeader never adds a second entry
 * for a name.
 */
#include "apitypes.h"

namespace marovelle {

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& [key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // The first spelling and position stay: "Content-Type" followed by "content-type"
            // leaves one entry.
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

} // namespace marovelle
