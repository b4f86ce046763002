#pragma once

// The reminder endpoints over the API client, under "/internal-chats/<chat>/reminders" (20 s each). Ids enter
// the path as one encoded segment each; create and update send the whole body built from the draft in the
// given zone, the switch only "enabled"; a deletion's reply is not read.

#include "internalreminder.h"
#include "reminderdraft.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

namespace remindersapi {

QCoro::Task<InternalRemindersPage> reminders(APIClient& api, QString chatId);
QCoro::Task<InternalReminder> createReminder(APIClient& api, QString chatId, ReminderDraft draft,
                                             QTimeZone zone = QTimeZone::systemTimeZone());
QCoro::Task<InternalReminder> updateReminder(APIClient& api, QString chatId, QString id, ReminderDraft draft,
                                             QTimeZone zone = QTimeZone::systemTimeZone());
QCoro::Task<InternalReminder> setReminderEnabled(APIClient& api, QString chatId, QString id, bool enabled);
QCoro::Task<> deleteReminder(APIClient& api, QString chatId, QString id);

} // namespace remindersapi

} // namespace marovelle
