/*
 * Reads and writes ten-character day texts by handling the digits directly, so the user's locale
 * has no influence. Reading runs from parse through parseDate to digits, and a malformed text
 * comes out as an empty optional. Writing moves the moment into the zone before taking its date,
 * since the same moment can fall on different days in two zones.
 */
#include "customfielddate.h"

namespace marovelle {

namespace {

// The value of `count` ASCII digits at `from`, or -1.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QDate> CustomFieldDate::parseDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    // QDate does the calendar check: "2023-02-29" passes the digit tests but is refused here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString CustomFieldDate::dateString(QDate date)
{
    return padded(date.year(), 4) + u'-' + padded(date.month(), 2) + u'-' + padded(date.day(), 2);
}

std::optional<QDateTime> CustomFieldDate::parse(QStringView text, const QTimeZone& zone)
{
    // A shorter text stays as it is and fails parseDate's length check.
    const auto date = parseDate(text.left(10));
    if (!date)
        return std::nullopt;
    return date->startOfDay(zone);
}

QString CustomFieldDate::string(const QDateTime& moment, const QTimeZone& zone)
{
    return dateString(moment.toTimeZone(zone).date());
}

} // namespace marovelle
