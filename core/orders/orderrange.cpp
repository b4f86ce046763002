#include "orderrange.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderRange {

namespace {

// A wall-clock time of `zone`. One that falls into a daylight-saving gap (which Qt 6.4 makes an invalid
// date-time) is read with the offset in force before the gap, so it lands just after it, as the platform
// calendar does, instead of dropping the filter altogether.
QDateTime wallClock(QDate date, QTime time, const QTimeZone& zone)
{
    QDateTime moment(date, time, zone);
    if (moment.isValid())
        return moment;
    const QDateTime dayBefore(date.addDays(-1), time, zone);
    if (!dayBefore.isValid())
        return {};
    return QDateTime(date, time, Qt::OffsetFromUTC, dayBefore.offsetFromUtc()).toTimeZone(zone);
}

} // namespace

QList<OrderRange> allCases()
{
    return {OrderRange::All, OrderRange::Today, OrderRange::Week, OrderRange::Month};
}

QString rawValue(OrderRange range)
{
    switch (range) {
    case OrderRange::All: return u"all"_s;
    case OrderRange::Today: return u"today"_s;
    case OrderRange::Week: return u"week"_s;
    case OrderRange::Month: return u"month"_s;
    }
    return {};
}

QString title(OrderRange range)
{
    switch (range) {
    case OrderRange::All: return u"Mọi lúc"_s;
    case OrderRange::Today: return u"Hôm nay"_s;
    case OrderRange::Week: return u"7 ngày qua"_s;
    case OrderRange::Month: return u"30 ngày qua"_s;
    }
    return {};
}

std::optional<OrderRange> fromRaw(const QString& raw)
{
    for (OrderRange range : allCases()) {
        if (rawValue(range) == raw)
            return range;
    }
    return std::nullopt;
}

std::optional<QDateTime> start(OrderRange range, const QDateTime& now, const QTimeZone& zone)
{
    if (!now.isValid())
        return std::nullopt;
    const QDateTime local = now.toTimeZone(zone);
    QDateTime result;
    switch (range) {
    case OrderRange::All: return std::nullopt;
    case OrderRange::Today: result = local.date().startOfDay(zone); break;
    // Calendar days, not 24-hour steps: across a daylight-saving change the wall-clock time stays the same.
    case OrderRange::Week: result = wallClock(local.date().addDays(-7), local.time(), zone); break;
    case OrderRange::Month: result = wallClock(local.date().addDays(-30), local.time(), zone); break;
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace marovelle::orderRange
