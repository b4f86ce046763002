#include "orderrange.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderRange {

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
    case OrderRange::Week: result = QDateTime(local.date().addDays(-7), local.time(), zone); break;
    case OrderRange::Month: result = QDateTime(local.date().addDays(-30), local.time(), zone); break;
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace marovelle::orderRange
