#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace marovelle {

// Calendar dates kept as text inside custom field values and order options: "yyyy-MM-dd", local wall-clock
// dates of `zone` (the device's zone unless a caller passes one), ASCII digits whatever the user's locale. No
// zone is ever written into the text or read from it.
class CustomFieldDate {
public:
    // Reads the first 10 characters as "yyyy-MM-dd" (a full timestamp after them is ignored) and gives the
    // first moment of that day in `zone` (01:00 where midnight falls into a daylight-saving gap). No value
    // when they do not form a real date.
    static std::optional<QDateTime> parse(QStringView text, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The calendar date of the moment in `zone`.
    static QString string(const QDateTime& moment, const QTimeZone& zone = QTimeZone::systemTimeZone());

    // The date of a "yyyy-MM-dd" text of exactly 10 characters, without a zone.
    static std::optional<QDate> parseDate(QStringView text);
    static QString dateString(QDate date);

    CustomFieldDate() = delete;
};

} // namespace marovelle
