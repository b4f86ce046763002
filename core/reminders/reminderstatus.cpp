/*
 * Builds the status line from left to right. Being switched off is tested first, so it hides a
 * next firing that is still set.
 */
#include "reminderstatus.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString ReminderStatus::text(const InternalReminder& reminder, const QLocale& locale, const QTimeZone& zone)
{
    QString line;
    if (!reminder.enabled)
        line = u"Đang tắt"_s;
    else if (reminder.nextFireAt)
        line = u"Kế tiếp: "_s + locale.toString(reminder.nextFireAt->toTimeZone(zone), QLocale::ShortFormat);
    else
        line = u"Đã hoàn tất"_s;
    if (reminder.repeatText && !reminder.repeatText->isEmpty())
        line += u" · "_s + *reminder.repeatText;
    // The zone is applied before the date is taken, since it decides the day: 18:00 UTC is already
    // tomorrow at UTC+7.
    if (reminder.endsAt)
        line += u" · đến "_s + locale.toString(reminder.endsAt->toTimeZone(zone).date(), QLocale::ShortFormat);
    return line;
}

} // namespace marovelle
