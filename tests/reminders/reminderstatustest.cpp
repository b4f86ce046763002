/*
 * Checks the one-line status of a reminder and whether it counts as active. The line is put
 * together from a state, the repeat wording and the end day, joined by " · ", with the parts that
 * don't apply left out. Locale and zone are passed in, so the expected dates hold on any machine's
 * settings.
 */
#include "remindertestsupport.h"
#include "reminders/reminderstatus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

TEST(ReminderStatus, StateRuleAndEndDayInTheLocalesShortFormats)
{
    const QLocale vietnamese(QLocale::Vietnamese, QLocale::Vietnam);
    const QTimeZone zone("Asia/Ho_Chi_Minh");
    const QDateTime next = local("Asia/Ho_Chi_Minh", 2025, 3, 8, 9, 30);
    const QDateTime lastDay = local("Asia/Ho_Chi_Minh", 2025, 4, 5, 23, 59, 59);
    const struct {
        const char* name;
        bool enabled;
        std::optional<QDateTime> nextFireAt;
        // Absent and empty wording are both left out, along with their separator.
        std::optional<QString> repeatText;
        std::optional<QDateTime> endsAt;
        QString expected;
        // Active takes both, switched on and a next firing; the finished case is on but has none.
        bool active;
    } cases[] = {
        {"on, with a next firing", true, next, u"Hằng tuần"_s, std::nullopt, u"Kế tiếp: 08/03/2025 09:30 · Hằng tuần"_s,
         true},
        {"off, whatever it would fire", false, next, u"Hằng tuần"_s, std::nullopt, u"Đang tắt · Hằng tuần"_s, false},
        {"finished, without wording: no separator hangs off the line", true, std::nullopt, std::nullopt,
         std::nullopt, u"Đã hoàn tất"_s, false},
        {"not repeating, with an end day", true, next, u""_s, lastDay, u"Kế tiếp: 08/03/2025 09:30 · đến 05/04/2025"_s,
         true},
        {"an end day, on the zone's calendar", true, next, u"Hằng ngày"_s, lastDay,
         u"Kế tiếp: 08/03/2025 09:30 · Hằng ngày · đến 05/04/2025"_s, true},
        {"an end day in UTC that is the next day here", false, std::nullopt, u"Mỗi 2 ngày"_s,
         QDateTime(QDate(2025, 4, 5), QTime(20, 0), QTimeZone::utc()), u"Đang tắt · Mỗi 2 ngày · đến 06/04/2025"_s,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InternalReminder r = reminder(u"r-1"_s, u"u-lan"_s, c.enabled);
        // Handed over in UTC, so the text has to convert to the zone itself: 09:30 here is 02:30Z.
        // For the end day it can change the date: 20:00Z on 5 April is 03:00 on the 6th.
        r.nextFireAt = c.nextFireAt ? std::optional(c.nextFireAt->toUTC()) : std::nullopt;
        r.repeatText = c.repeatText;
        r.endsAt = c.endsAt ? std::optional(c.endsAt->toUTC()) : std::nullopt;
        EXPECT_EQ(ReminderStatus::text(r, vietnamese, zone), c.expected);
        EXPECT_EQ(ReminderStatus::isActive(r), c.active);
    }
}

} // namespace
