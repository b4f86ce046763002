/*
 * Builds the path and body of each reminder request and awaits the API client's reply. The
 * functions are coroutines that take ids and drafts by value, so these outlive a suspension; the
 * client is held by reference and must outlive the task.
 */
#include "reminderendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace remindersapi {

namespace {

// Holds one key, so the switch's PATCH carries no title, time or rule that could overwrite newer
// ones.
struct EnabledBody {
    bool enabled = false;
    static constexpr auto fields() { return std::tuple{json::field("enabled", &EnabledBody::enabled)}; }
};

QString listPath(const QString& chatId)
{
    return u"/internal-chats/"_s + api::segment(chatId) + u"/reminders"_s;
}

// Chat "c1" and reminder "r7" give "/internal-chats/c1/reminders/r7".
QString reminderPath(const QString& chatId, const QString& id)
{
    return listPath(chatId) + u"/"_s + api::segment(id);
}

} // namespace

QCoro::Task<InternalRemindersPage> reminders(APIClient& api, QString chatId)
{
    co_return co_await api.json<InternalRemindersPage>(u"GET"_s, listPath(chatId));
}

QCoro::Task<InternalReminder> createReminder(APIClient& api, QString chatId, ReminderDraft draft, QTimeZone zone)
{
    ReminderBody body = ReminderBody::from(draft, zone);
    // Empty; it only fills the parameter that precedes the body.
    Query query;
    co_return co_await api.json<InternalReminder>(u"POST"_s, listPath(chatId), std::move(query), std::move(body));
}

QCoro::Task<InternalReminder> updateReminder(APIClient& api, QString chatId, QString id, ReminderDraft draft,
                                             QTimeZone zone)
{
    // Same body as on creation, so a draft without an end date sends a null that clears the stored
    // one.
    ReminderBody body = ReminderBody::from(draft, zone);
    Query query;
    co_return co_await api.json<InternalReminder>(u"PATCH"_s, reminderPath(chatId, id), std::move(query),
                                                  std::move(body));
}

// Shares method and path with updateReminder(); only the body differs.
QCoro::Task<InternalReminder> setReminderEnabled(APIClient& api, QString chatId, QString id, bool enabled)
{
    EnabledBody body{enabled};
    Query query;
    co_return co_await api.json<InternalReminder>(u"PATCH"_s, reminderPath(chatId, id), std::move(query),
                                                  std::move(body));
}

QCoro::Task<> deleteReminder(APIClient& api, QString chatId, QString id)
{
    // Awaited though nothing is returned, so the task finishes only after the request has.
    co_await api.json<EmptyResponse>(u"DELETE"_s, reminderPath(chatId, id));
}

} // namespace remindersapi

} // namespace marovelle
