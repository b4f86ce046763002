#pragma once

#include "internalreminder.h"

#include <QLocale>
#include <QTimeZone>

namespace marovelle {

// The line under a reminder's title in the reminders sheet, and whether its row is drawn at full strength.
struct ReminderStatus {
    // "Đang tắt", "Kế tiếp: " and the next firing, or "Đã hoàn tất"; then " · " and the service's wording of
    // the rule when it has one (a reminder that does not repeat has none, and its line ends without a
    // separator hanging off it), then " · đến " and the end day when there is one. Dates in the locale's short
    // formats, on the zone's calendar.
    static QString text(const InternalReminder& reminder, const QLocale& locale = QLocale(),
                        const QTimeZone& zone = QTimeZone::systemTimeZone());
    // On and with something left to fire; a switched-off or finished reminder is drawn faded.
    static bool isActive(const InternalReminder& reminder) { return reminder.enabled && reminder.nextFireAt; }

    ReminderStatus() = delete;
};

} // namespace marovelle
