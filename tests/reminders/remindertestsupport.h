/*
 * Builds the sample times, JSON and records that the reminder tests share, so each test spells out
 * just what it changes.
 */
#pragma once

#include "reminders/internalreminder.h"
#include "reminders/reminderdraft.h"

#include <QTimeZone>

namespace marovelle::testing {

// A wall-clock time in a zone.
inline QDateTime local(const char* zone, int year, int month, int day, int hour, int minute, int second = 0,
                       int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone(zone));
}

// Optional fields such as the description are left out. They come in through extra, which has to
// start with a comma because it is added right after "enabled".
inline QByteArray reminderJson(const QByteArray& id, const QByteArray& createdBy, const QByteArray& extra = {})
{
    return R"({"id":")" + id + R"(","chat_id":"c-1","created_by":")" + createdBy
           + R"(","title":"Kiểm kho","first_at":"2025-03-01T02:30:00Z","repeat":{"unit":"week","interval":1,)"
             R"("weekdays":[1,3]},"enabled":true)"
           + extra + "}";
}

inline InternalReminder reminder(const QString& id, const QString& createdBy, bool enabled = true)
{
    InternalReminder r;
    r.id = id;
    r.chatId = QStringLiteral("c-1");
    r.createdBy = createdBy;
    r.title = QStringLiteral("Nhắc ") + id;
    // 2025-03-01 02:30 UTC, the same instant as first_at in reminderJson.
    r.firstAt = QDateTime::fromSecsSinceEpoch(1740796200, Qt::UTC);
    r.repeatRule = ReminderRepeat{QStringLiteral("day"), 1, {}};
    r.enabled = enabled;
    // With a next firing set, the record doesn't count as finished.
    r.nextFireAt = r.firstAt;
    return r;
}

} // namespace marovelle::testing
