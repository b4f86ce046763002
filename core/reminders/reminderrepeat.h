#pragma once

#include "foundation/json.h"

#include <QHashFunctions>

namespace marovelle {

// How a reminder repeats: "none" fires once; "day", "week", "month" or "year" every `interval` units, a
// weekly rule on its weekdays (0 = Sunday … 6 = Saturday). Any unit the service sends passes through. All
// three keys are required on the wire and always written.
struct ReminderRepeat {
    QString unit;
    qint64 interval = 1;
    QList<int> weekdays;

    bool operator==(const ReminderRepeat&) const = default;

    // The rule of every one-off reminder.
    static ReminderRepeat once() { return ReminderRepeat{QStringLiteral("none"), 1, {}}; }
    bool repeats() const { return unit != u"none"; }

    static constexpr auto fields()
    {
        return std::tuple{json::field("unit", &ReminderRepeat::unit), json::field("interval", &ReminderRepeat::interval),
                          json::field("weekdays", &ReminderRepeat::weekdays)};
    }
};

inline size_t qHash(const ReminderRepeat& rule, size_t seed = 0) noexcept
{
    return qHashMulti(seed, rule.unit, rule.interval, qHashRange(rule.weekdays.cbegin(), rule.weekdays.cend()));
}

} // namespace marovelle
