// The store's reminders: listed, created, updated, switched and deleted under their chat, and fired into it.

#include "internalchatstore.h"

#include "fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Writes keys in snake case, the spelling that apply reads from request bodies.
template<typename T>
FakeReply encoded(const T& value)
{
    return FakeReply::json(json::encode(value, json::Keys::SnakeCase));
}

// A missing value, a null, a non-string and an unreadable date all give none. For "remind_at" the
// caller treats that as an error, for "ends_at" as having no end.
std::optional<QDateTime> dateOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODate);
    return at.isValid() ? std::optional(at) : std::nullopt;
}

// Reads a create or update body; the text of what is wrong, or none.
std::optional<QString> apply(InternalReminder& reminder, const QJsonObject& body)
{
    const QString title = body.value(u"title"_s).toString().trimmed();
    const std::optional<QDateTime> remindAt = dateOf(body.value(u"remind_at"_s));
    const QJsonObject repeat = body.value(u"repeat"_s).toObject();
    // Everything that can be refused is checked before the first write, so a refused update leaves
    // the stored reminder as it was.
    if (title.isEmpty() || !remindAt || !repeat.contains(u"unit"_s))
        return u"Nhắc nhở không hợp lệ"_s;
    reminder.title = title;
    const QString description = body.value(u"description"_s).toString();
    reminder.description = description.isEmpty() ? std::nullopt : std::optional(description);
    reminder.firstAt = *remindAt;
    reminder.tzOffset = body.value(u"tz_offset"_s).toInt();
    reminder.repeatRule.unit = repeat.value(u"unit"_s).toString();
    reminder.repeatRule.interval = repeat.value(u"interval"_s).toInteger(1);
    // An update works on the existing reminder, so the old days must go before the new ones are
    // appended.
    reminder.repeatRule.weekdays.clear();
    for (const QJsonValue& day : repeat.value(u"weekdays"_s).toArray())
        reminder.repeatRule.weekdays.append(day.toInt());
    reminder.endsAt = dateOf(body.value(u"ends_at"_s));
    // The body replaces the whole reminder: leaving out "ends_at" removes the end, and leaving out
    // "enabled" switches the reminder on.
    reminder.enabled = body.value(u"enabled"_s).toBool(true);
    return std::nullopt;
}

QDateTime step(const QDateTime& at, const ReminderRepeat& rule)
{
    // At least 1, so that a step always moves forward and the loop in settle makes progress. A
    // weekly rule with interval 2 moves 14 days, and one with interval 0 moves 7.
    const int n = int(std::max<qint64>(1, rule.interval));
    if (rule.unit == u"week")
        return at.addDays(7 * n);
    if (rule.unit == u"month")
        return at.addMonths(n);
    if (rule.unit == u"year")
        return at.addYears(n);
    return at.addDays(n);
}

} // namespace

// Works from the first time on every call and not from the previous result, so it can be repeated
// at will and must be called again after a change to the times, the rule or the switch.
void InternalChatStore::settle(InternalReminder& reminder) const
{
    const QDateTime now = m_now();
    reminder.nextFireAt.reset();
    if (reminder.enabled) {
        QDateTime next = reminder.firstAt;
        if (reminder.repeatRule.repeats()) {
            // Finds the first firing strictly after now: a daily reminder first due on 1 March at
            // 09:00, seen on 3 March at 10:00, steps to 4 March at 09:00. The guard bounds the
            // work for a first time far in the past; if it runs out, next is still not after now
            // and no firing is set.
            for (int guard = 0; next <= now && guard < 100000; ++guard)
                next = step(next, reminder.repeatRule);
        }
        // A single reminder whose time has passed gets no next firing. The end is inclusive, so a
        // firing exactly at that moment still counts.
        if (next > now && (!reminder.endsAt || next <= *reminder.endsAt))
            reminder.nextFireAt = next;
    }
    static const QHash<QString, QString> every{
        {u"day"_s, u"ngày"_s}, {u"week"_s, u"tuần"_s}, {u"month"_s, u"tháng"_s}, {u"year"_s, u"năm"_s}};
    const ReminderRepeat& rule = reminder.repeatRule;
    // Interval 1 with "day" reads "Hằng ngày" and interval 2 reads "Mỗi 2 ngày". A unit missing
    // from the table appears as it was given.
    if (!rule.repeats())
        reminder.repeatText.reset();
    else if (rule.interval == 1)
        reminder.repeatText = u"Hằng "_s + every.value(rule.unit, rule.unit);
    else
        reminder.repeatText = u"Mỗi %1 %2"_s.arg(rule.interval).arg(every.value(rule.unit, rule.unit));
}

InternalReminder InternalChatStore::addReminder(const QString& chatId, InternalReminder reminder)
{
    // Both seeding and createReminder come through here. The caller gets a copy, so changing it
    // doesn't touch the stored reminder.
    Chat* chat = chatById(chatId);
    Q_ASSERT(chat);
    reminder.id = u"rm-"_s + QString::number(m_nextId++);
    reminder.chatId = chatId;
    settle(reminder);
    chat->reminders.append(reminder);
    return reminder;
}

InternalMessage InternalChatStore::fire(const QString& chatId, const QString& reminderId)
{
    Chat* chat = chatById(chatId);
    Q_ASSERT(chat);
    for (InternalReminder& reminder : chat->reminders) {
        if (reminder.id != reminderId)
            continue;
        reminder.fireCount = reminder.fireCount.value_or(0) + 1;
        InternalMessage message;
        // No sender is set, so unreadOf doesn't take the message for one of her own.
        message.type = u"reminder"_s;
        message.content = reminder.title;
        InternalMessage::ReminderInfo info;
        info.id = reminder.id;
        info.title = reminder.title;
        info.description = reminder.description;
        info.createdBy = reminder.createdBy;
        info.repeatText = reminder.repeatText;
        message.reminder = info;
        InternalMessage& stored = append(*chat, std::move(message));
        // The firing time is known only once append has stamped the message, so it is written into
        // the stored message through the reference.
        stored.reminder->fireAt = stored.createdAt;
        return stored;
    }
    // An unknown reminder id is a mistake in the test: it stops where asserts are on, and gives an
    // empty message where they are off.
    Q_ASSERT(false);
    return {};
}

FakeReply InternalChatStore::reminders(const RecordedRequest& request) const
{
    const Chat* chat = chatFor(request);
    if (!chat)
        return FakeReply::json(404, R"({"message":"Không tìm thấy cuộc trò chuyện"})");
    InternalRemindersPage page;
    // The service's schedule moves on with the clock: a next firing that has passed gives way to the one
    // after it (or to none), as the service's list shows it.
    for (InternalReminder reminder : chat->reminders) {
        // Settles a copy, because listing is const: the stored reminder keeps the next firing it
        // had when it was last settled.
        settle(reminder);
        page.reminders.append(reminder);
    }
    for (const InternalReminder& reminder : chat->reminders) {
        if (const auto u = user(chat->workspaceId, reminder.createdBy))
            page.users.insert(u->id, ChatUser{u->name, u->email, u->photoUrl});
    }
    return encoded(page);
}

FakeReply InternalChatStore::createReminder(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return FakeReply::json(404, R"({"message":"Không tìm thấy cuộc trò chuyện"})");
    InternalReminder reminder;
    reminder.createdBy = m_me;
    // The body is read into a local reminder, so a refused one stores nothing and uses up no id.
    if (const auto problem = apply(reminder, request.jsonBody()))
        return FakeReply::json(400, QJsonDocument(QJsonObject{{u"message"_s, *problem}}).toJson(QJsonDocument::Compact));
    return encoded(addReminder(chat->id, reminder));
}

InternalReminder* InternalChatStore::reminderFor(Chat& chat, const RecordedRequest& request)
{
    // Splitting "/api/internal-chats/c/reminders/r" gives an empty first part, which puts the
    // reminder id at index 5. A shorter path gives an empty id. The returned pointer is good only
    // until the chat's reminder list changes.
    const QString id = QUrl::fromPercentEncoding(request.path.split('/').value(5));
    for (InternalReminder& reminder : chat.reminders) {
        if (reminder.id == id)
            return &reminder;
    }
    return nullptr;
}

FakeReply InternalChatStore::updateReminder(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    InternalReminder* reminder = chat ? reminderFor(*chat, request) : nullptr;
    if (!reminder)
        return FakeReply::json(404, R"({"message":"Không tìm thấy nhắc nhở"})");
    if (reminder->createdBy != m_me && roleOf(*chat, m_me) != u"admin"_s)
        return FakeReply::json(403, R"({"message":"Bạn chỉ có thể sửa nhắc nhở của mình"})");
    const QJsonObject body = request.jsonBody();
    // A body holding nothing but "enabled" is the switch and needs no title or time. With any
    // other key beside it, the body is read as a full update and must be complete.
    if (body.size() == 1 && body.contains(u"enabled"_s)) {
        reminder->enabled = body.value(u"enabled"_s).toBool();
    } else if (const auto problem = apply(*reminder, body)) {
        return FakeReply::json(400, QJsonDocument(QJsonObject{{u"message"_s, *problem}}).toJson(QJsonDocument::Compact));
    }
    // Needed on both paths: switching off clears the next firing, and switching on or changing the
    // times works it out again from now.
    settle(*reminder);
    return encoded(*reminder);
}

FakeReply InternalChatStore::deleteReminder(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    InternalReminder* reminder = chat ? reminderFor(*chat, request) : nullptr;
    if (!reminder)
        return FakeReply::json(404, R"({"message":"Không tìm thấy nhắc nhở"})");
    if (reminder->createdBy != m_me && roleOf(*chat, m_me) != u"admin"_s)
        return FakeReply::json(403, R"({"message":"Bạn chỉ có thể xoá nhắc nhở của mình"})");
    // The id is copied because the pointer leads into the list being changed: removeIf moves
    // elements while it runs, and the comparison would then read another reminder's id.
    const QString id = reminder->id;
    chat->reminders.removeIf([&](const InternalReminder& r) { return r.id == id; });
    return FakeReply::empty(204);
}

} // namespace marovelle::fakes
