/*
 * Converts order option date-times between stored text, moments and display text. parse tries the
 * date with a time first and falls back to the date alone; wallClock then settles which moment a
 * local time means in the zone. Both writers convert to the zone once and take date and time from
 * that single result.
 */
#include "optiondatetime.h"

#include "customfielddate.h"

namespace marovelle {

namespace {

std::optional<QTime> parseTime(QStringView text)
{
    if (text.size() != 5 || text[2] != u':')
        return std::nullopt;
    int parts[2] = {0, 0};
    for (int part = 0; part < 2; ++part) {
        // Part 0 reads positions 0 and 1, part 1 reads positions 3 and 4, stepping over the colon.
        for (int i = part * 3; i < part * 3 + 2; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c - u'0');
        }
    }
    // Rejects values such as "24:00" or "12:60", which pass the digit test.
    const QTime time(parts[0], parts[1]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QDateTime wallClock(QDate date, QTime time, const QTimeZone& zone)
{
    const QDateTime local(date, time, zone);
    if (local.isValid())
        return local;
    // Qt has no moment for a wall-clock time the zone skips; read it with the offset of the day before.
    const QDateTime naive(date, time, QTimeZone::utc());
    // If clocks jump from 02:00 at +1 to 03:00 at +2, then 02:30 is read at +1 as 01:30 UTC and
    // comes out as 03:30.
    const int offsetBefore = zone.offsetFromUtc(naive.addDays(-1));
    return naive.addSecs(-offsetBefore).toTimeZone(zone);
}

} // namespace

std::optional<QDateTime> OptionDateTime::parse(QStringView text, const QTimeZone& zone)
{
    const QStringView head = text.left(16);
    if (head.size() == 16 && head[10] == u'T') {
        const auto date = CustomFieldDate::parseDate(head.left(10));
        const auto time = parseTime(head.sliced(11));
        if (date && time)
            return wallClock(*date, *time, zone);
    }
    // Also reached when the time part is bad: "2024-05-01T25:00" gives the start of 1 May.
    return CustomFieldDate::parse(text, zone);
}

QString OptionDateTime::string(const QDateTime& moment, const QTimeZone& zone)
{
    const QDateTime local = moment.toTimeZone(zone);
    return CustomFieldDate::dateString(local.date()) + u'T' + padded(local.time().hour(), 2) + u':'
        + padded(local.time().minute(), 2);
}

QString OptionDateTime::display(const QDateTime& moment, const QTimeZone& zone)
{
    const QDateTime local = moment.toTimeZone(zone);
    const QDate date = local.date();
    return padded(local.time().hour(), 2) + u':' + padded(local.time().minute(), 2) + u' ' + padded(date.day(), 2)
        + u'/' + padded(date.month(), 2) + u'/' + padded(date.year(), 4);
}

} // namespace marovelle
