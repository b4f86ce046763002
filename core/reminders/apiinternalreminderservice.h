#pragma once

#include "internalreminderservice.h"

namespace marovelle {

class APIClient;

// The reminder service over the one API client.
class APIInternalReminderService final : public InternalReminderService {
public:
    explicit APIInternalReminderService(APIClient& api) : m_api(api) {}

    QCoro::Task<InternalRemindersPage> reminders(QString chatId) override;
    QCoro::Task<InternalReminder> createReminder(QString chatId, ReminderDraft draft) override;
    QCoro::Task<InternalReminder> updateReminder(QString chatId, QString id, ReminderDraft draft) override;
    QCoro::Task<InternalReminder> setReminderEnabled(QString chatId, QString id, bool enabled) override;
    QCoro::Task<> deleteReminder(QString chatId, QString id) override;

private:
    APIClient& m_api;
};

} // namespace marovelle
