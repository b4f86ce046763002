#pragma once

#include "internalreminderservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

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

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<InternalReminderService> makeInternalReminderService(WorkspaceContext& context);

} // namespace marovelle
