#pragma once

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace marovelle {

// The time filter of the order list, in the order of its chips.
enum class OrderRange { All, Today, Week, Month };

namespace orderRange {

QList<OrderRange> allCases();
QString rawValue(OrderRange range);
QString title(OrderRange range);
std::optional<OrderRange> fromRaw(const QString& raw);

// The earliest creation time the range admits: none for "all", local midnight of `now` in `zone` for today,
// and 7 or 30 calendar days back at the same wall-clock time for the week and the month.
std::optional<QDateTime> start(OrderRange range, const QDateTime& now,
                               const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace orderRange

} // namespace marovelle
