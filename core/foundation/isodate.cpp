/*
 * Reads date-times by fixed position and writes them in UTC. The first 19 characters must have the
 * shape yyyy-MM-ddTHH:mm:ss; an optional fraction may follow, then a Z or numeric offset that must
 * end the text. Malformed input gives nullopt, and the whole-second parser only screens out a
 * fraction before handing over to the full one.
 */
#include "isodate.h"


namespace marovelle::json {

namespace {

// Clears ok on failure and never sets it, so one check can cover a run of calls.
int digits(QStringView s, qsizetype at, qsizetype count, bool& ok)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        // isDigit() accepts digits of every script; the second test keeps only ASCII ones.
        if (i >= s.size() || !s[i].isDigit() || s[i].unicode() > u'9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (s[i].unicode() - u'0');
    }
    return value;
}

bool expect(QStringView s, qsizetype at, char16_t c)
{
    return at < s.size() && s[at] == c;
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(QStringView s)
{
    bool ok = true;
    const int year = digits(s, 0, 4, ok);
    const int month = digits(s, 5, 2, ok);
    const int day = digits(s, 8, 2, ok);
    const int hour = digits(s, 11, 2, ok);
    const int minute = digits(s, 14, 2, ok);
    const int second = digits(s, 17, 2, ok);
    if (!ok || !expect(s, 4, u'-') || !expect(s, 7, u'-') || !expect(s, 10, u'T') || !expect(s, 13, u':')
        || !expect(s, 16, u':'))
        return std::nullopt;

    qsizetype at = 19;
    int millis = 0;
    if (expect(s, at, u'.')) {
        ++at;
        const qsizetype start = at;
        // Worth 100, 10, 1, then 0, so digits past the third are read but dropped: ".1239" gives
        // 123 ms.
        int scale = 100;
        while (at < s.size() && s[at].unicode() >= u'0' && s[at].unicode() <= u'9') {
            millis += (s[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (expect(s, at, u'Z')) {
        ++at;
    } else if (expect(s, at, u'+') || expect(s, at, u'-')) {
        const int sign = s[at] == u'-' ? -1 : 1;
        const int oh = digits(s, at + 1, 2, ok);
        const int om = digits(s, at + 4, 2, ok);
        if (!ok || !expect(s, at + 3, u':') || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != s.size())
        return std::nullopt;

    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QDateTime wallClock(date, QTime(hour, minute, second, millis), Qt::UTC);
    if (!wallClock.isValid())
        return std::nullopt;
    // Local time minus its offset is UTC: 17:00 at +07:00 subtracts 25200 seconds and gives 10:00.
    return wallClock.addSecs(-offsetSeconds);
}

std::optional<QDateTime> parseWholeSecondDateTime(QStringView text)
{
    // Index 19 is the first character after the seconds.
    if (text.size() > 19 && text[19] == u'.')
        return std::nullopt;
    return parseInternetDateTime(text);
}

QString formatWholeSecondDateTime(const QDateTime& value)
{
    return value.toUTC().toString(Qt::ISODate);
}

QString formatInternetDateTime(const QDateTime& value)
{
    return value.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace marovelle::json
