#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace marovelle::json {

// Strict internet date-time (RFC 3339): "2024-05-01T10:00:00Z", "...T17:00:00+07:00", with or without a
// fractional second. Qt's own ISO parser also takes dates without a time or a zone, which the service never
// sends and which must fail.
std::optional<QDateTime> parseInternetDateTime(QStringView text);

// The same without a fractional second: what the list cache's files accept.
std::optional<QDateTime> parseWholeSecondDateTime(QStringView text);

// The form our own files are written in: UTC with milliseconds, "2024-05-01T10:00:00.250Z".
QString formatInternetDateTime(const QDateTime& value);

// The list cache's files: UTC with whole seconds, "2024-05-01T10:00:00Z" (fractions are dropped).
QString formatWholeSecondDateTime(const QDateTime& value);

} // namespace marovelle::json
