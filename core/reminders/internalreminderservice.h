#pragma once

#include "internalreminder.h"
#include "reminderdraft.h"

#include <QCoroTask>

namespace marovelle {

// The reminders of an internal chat at the service, as the reminders model sees them. Every call may throw
// APIError or CancelledError; none has a default.
class InternalReminderService {
public:
    virtual ~InternalReminderService() = default;

    virtual QCoro::Task<InternalRemindersPage> reminders(QString chatId) = 0;
    virtual QCoro::Task<InternalReminder> createReminder(QString chatId, ReminderDraft draft) = 0;
    virtual QCoro::Task<InternalReminder> updateReminder(QString chatId, QString id, ReminderDraft draft) = 0;
    virtual QCoro::Task<InternalReminder> setReminderEnabled(QString chatId, QString id, bool enabled) = 0;
    virtual QCoro::Task<> deleteReminder(QString chatId, QString id) = 0;
};

} // namespace marovelle
