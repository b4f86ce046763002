/*
 * Sets up a group chat with reminders in the fake internal chat store and lets a test add more or
 * hold back the list replies. serveReminders comes first: it makes the store in m_chats and
 * returns the chat id that addReminder takes. The store reads the harness clock, so due times and
 * the test's now() agree.
 */
#include "sessionharness.h"

#include "fakes/corereplies.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;
using marovelle::InternalReminder;
using marovelle::ReminderRepeat;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;
using marovelle::fakes::InternalChatStore;

namespace {

// Fixed to 2023 and to Vietnam's time zone, so the dates don't depend on the machine's own zone.
QDateTime local(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2023, month, day), QTime(hour, minute), QTimeZone("Asia/Ho_Chi_Minh"));
}

} // namespace

QString SessionHarness::serveReminders(bool admin, bool empty)
{
    const QString workspace = CoreReplies::ownedWorkspaceId();
    m_chats = InternalChatStore::install(m_service, CoreReplies::userId(), InternalChatStore::Uploads::Skip);
    m_chats->setClock([this] { return m_clock.now(); });
    m_chats->addUser(workspace, {CoreReplies::userId(), u"Nguyễn Thị Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt});
    m_chats->addUser(workspace, {u"u-thu"_s, u"Lê Thu"_s, u"thu@tiembanh.vn"_s, std::nullopt});
    m_chats->addUser(workspace, {u"u-minh"_s, u"Trần Văn Minh"_s, u"minh@tiembanh.vn"_s, std::nullopt});
    // The admin flag swaps the roles of the user and u-thu, so the group has one admin either way
    // and the user's rights are all that changes.
    const QString chat = m_chats->addChat(workspace, u"group"_s, u"Cả tiệm"_s,
                                          {{CoreReplies::userId(), admin ? u"admin"_s : u"member"_s},
                                           {u"u-thu"_s, admin ? u"member"_s : u"admin"_s},
                                           {u"u-minh"_s, u"member"_s}});
    if (empty)
        return chat;

    // Due two hours ago, not repeating and already fired, which gives the list a past reminder
    // beside the two repeating ones.
    InternalReminder meeting;
    meeting.createdBy = u"u-thu"_s;
    meeting.title = u"Họp giao ca"_s;
    meeting.firstAt = m_clock.now().addSecs(-2 * 3600);
    meeting.repeatRule = ReminderRepeat::once();
    meeting.enabled = true;
    m_chats->fire(chat, m_chats->addReminder(chat, meeting).id);

    InternalReminder stock;
    stock.createdBy = CoreReplies::userId();
    stock.title = u"Kiểm kho cuối tuần"_s;
    stock.description = u"Đếm bột, bơ, đường và hộp bánh"_s;
    stock.firstAt = local(11, 18, 9, 30);
    // The first time, 18 November 2023, is a Saturday, day 6 when Monday is 1, so it agrees with
    // the weekday in the rule.
    stock.repeatRule = ReminderRepeat{u"week"_s, 1, {6}};
    stock.enabled = true;
    m_chats->addReminder(chat, stock);

    InternalReminder flour;
    flour.createdBy = u"u-thu"_s;
    flour.title = u"Đặt bột mì"_s;
    flour.firstAt = local(11, 16, 8, 0);
    flour.repeatRule = ReminderRepeat{u"day"_s, 1, {}};
    // local takes no seconds, so 59 are added to end at 23:59:59 on the last day of the year.
    flour.endsAt = local(12, 31, 23, 59).addSecs(59);
    flour.enabled = true;
    m_chats->addReminder(chat, flour);
    return chat;
}

// Fields left out get defaults: the user as creator, one day from now, no repeat, enabled. A
// missing title stays empty. Returns the new id, or an empty string before serveReminders.
QString SessionHarness::addReminder(const QString& chatId, const QVariantMap& fields)
{
    if (!m_chats)
        return {};
    InternalReminder reminder;
    reminder.createdBy = fields.value(u"createdBy"_s, CoreReplies::userId()).toString();
    reminder.title = fields.value(u"title"_s).toString();
    if (fields.contains(u"description"_s))
        reminder.description = fields.value(u"description"_s).toString();
    reminder.firstAt = fields.value(u"firstAt"_s, m_clock.now().addDays(1)).toDateTime();
    reminder.repeatRule.unit = fields.value(u"unit"_s, u"none"_s).toString();
    reminder.repeatRule.interval = fields.value(u"interval"_s, 1).toLongLong();
    for (const QVariant& day : fields.value(u"weekdays"_s).toList())
        reminder.repeatRule.weekdays.append(day.toInt());
    if (fields.contains(u"endsAt"_s))
        reminder.endsAt = fields.value(u"endsAt"_s).toDateTime();
    reminder.enabled = fields.value(u"enabled"_s, true).toBool();
    return m_chats->addReminder(chatId, reminder).id;
}

void SessionHarness::holdReminderLists()
{
    m_held = marovelle::fakes::ReplyGate();
    // The handler stays with the service, so it holds the store weakly and doesn't keep it alive;
    // once the store is gone it answers 404.
    std::weak_ptr<InternalChatStore> store = m_chats;
    marovelle::fakes::ReplyGate gate = m_held;
    m_service.onRequest("GET", u"/api/internal-chats/*/reminders"_s,
                        [store, gate](const marovelle::fakes::RecordedRequest& request) {
                            const auto chats = store.lock();
                            // The list is read when the request arrives and only its delivery
                            // waits for the gate, so a reminder added meanwhile isn't in the held
                            // reply.
                            return (chats ? chats->reminders(request) : FakeReply::json(404, "{}")).heldBy(gate);
                        });
}

QDateTime SessionHarness::now() const
{
    return m_clock.now();
}
