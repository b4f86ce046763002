#pragma once

#include "foundation/clock.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace marovelle {

// The Vietnamese display texts of the whole program: row times, clock times, day headers, money in đồng,
// last-message previews and channel names. Pure functions, safe on any thread.
//
// Day boundaries are those of `zone` (the device's zone unless a caller passes one); `now` comes from the
// caller's Clock so that tests pin it. The date texts use the vi_VN patterns HH:mm, dd-MM and d/MM/y (24-hour
// clock, no AM/PM marker); they are written by hand because Qt 6.4 has no skeleton-to-pattern service.
class Format {
public:
    // Today: the clock; yesterday: "Hôm qua"; any other day: day and month, never a year. No date: "".
    static QString shortTime(const std::optional<QDateTime>& date, const QDateTime& now = Clock::system().now(),
                             const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Hours and minutes in the 24-hour cycle ("21:05", "09:05").
    static QString clock(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The full date with its year ("5/03/2024"), on whatever day it is read.
    static QString date(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // "Hôm nay", "Hôm qua" or the full date with its year ("5/03/2024").
    static QString dayLabel(const QDateTime& date, const QDateTime& now = Clock::system().now(),
                            const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Whole đồng, halves away from zero, grouped by "." and followed by "₫" ("-1.234.568₫"). A non-finite or
    // out-of-range amount never crashes: NaN shows as 0₫, the rest is clamped to the 64-bit integer range.
    static QString money(double amount);
    // The fixed preview of a media message type ("📷 Hình ảnh"), else the text itself untouched.
    static QString lastPreview(const std::optional<QString>& type, const std::optional<QString>& text);
    // The display name of a channel key ("zalo_oa" -> "Zalo OA"); unknown keys are title-cased.
    static QString channelLabel(const std::optional<QString>& key);

    Format() = delete;
};

} // namespace marovelle
