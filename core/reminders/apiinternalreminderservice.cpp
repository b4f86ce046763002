/*
 * Passes each reminder operation on to its counterpart in remindersapi and hands back the result
 * unchanged. Nothing is caught here, so a failure reaches the awaiting caller. Arguments arrive by
 * value, so the coroutine owns them until it moves them into the request.
 */
#include "apiinternalreminderservice.h"

#include "reminderendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<InternalRemindersPage> APIInternalReminderService::reminders(QString chatId)
{
    co_return co_await remindersapi::reminders(m_api, std::move(chatId));
}

QCoro::Task<InternalReminder> APIInternalReminderService::createReminder(QString chatId, ReminderDraft draft)
{
    co_return co_await remindersapi::createReminder(m_api, std::move(chatId), std::move(draft));
}

QCoro::Task<InternalReminder> APIInternalReminderService::updateReminder(QString chatId, QString id,
                                                                         ReminderDraft draft)
{
    co_return co_await remindersapi::updateReminder(m_api, std::move(chatId), std::move(id), std::move(draft));
}

QCoro::Task<InternalReminder> APIInternalReminderService::setReminderEnabled(QString chatId, QString id, bool enabled)
{
    co_return co_await remindersapi::setReminderEnabled(m_api, std::move(chatId), std::move(id), enabled);
}

QCoro::Task<> APIInternalReminderService::deleteReminder(QString chatId, QString id)
{
    co_await remindersapi::deleteReminder(m_api, std::move(chatId), std::move(id));
}

// The caller owns the service, but the service holds only a reference to the API client, which
// must therefore outlive it and its running calls.
std::unique_ptr<InternalReminderService> makeInternalReminderService(WorkspaceContext& context)
{
    return std::make_unique<APIInternalReminderService>(context.api());
}

} // namespace marovelle
