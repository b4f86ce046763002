/*
 * Turns a message list into display rows in one forward pass, deciding day separators and run ends
 * by comparing each message with its direct neighbours. chatRows() computes the local days first
 * and hands them as dayOf to chatRowsBetween(), which a caller may also use for a part of the
 * list. The status text sits on one row, picked beforehand by chatStatusTarget().
 */
#include "chatrow.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> senderName(const Message& message)
{
    return message.metadata ? message.metadata->senderName : std::nullopt;
}

// Two invalid dates do not count as the same day, so a message without a time gets its own
// separator and joins no run.
bool sameDay(const QDate& a, const QDate& b)
{
    return a.isValid() && b.isValid() && a == b;
}

using DayOf = std::function<QDate(qsizetype)>;

// Whether messages i and j (neighbours; either may be out of range) belong to one run.
bool joined(const QList<Message>& messages, const DayOf& dayOf, qsizetype i, qsizetype j)
{
    // A missing neighbour joins nothing, which makes the first message of the list open a run and
    // the last one close it.
    if (i < 0 || j < 0 || i >= messages.size() || j >= messages.size())
        return false;
    const Message& a = messages[i];
    const Message& b = messages[j];
    if (a.senderType != b.senderType || senderName(a) != senderName(b))
        return false;
    // Messages at 23:59 and 00:01 are two minutes apart yet form no run, since a separator comes
    // between them.
    if (!sameDay(dayOf(i), dayOf(j)))
        return false;
    // Either order of the two times: a refresh may bring a message stamped a little before its predecessor.
    return std::abs(a.createdAt.msecsTo(b.createdAt)) < chatRunGapSeconds * 1000;
}

} // namespace

std::optional<QString> chatStatusText(const std::optional<MessageStatus>& status)
{
    if (!status)
        return std::nullopt;
    switch (*status) {
    case MessageStatus::Sent: return u"Đã gửi"_s;
    case MessageStatus::Delivered: return u"Đã nhận"_s;
    case MessageStatus::Read: return u"Đã xem"_s;
    case MessageStatus::Failed: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> chatStatusTarget(const QList<Message>& messages)
{
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->isFromAgent() && !it->isPending && it->status != MessageStatus::Failed)
            return it->id;
    }
    return std::nullopt;
}

QList<ChatRow> chatRowsBetween(const QList<Message>& messages, qsizetype first, qsizetype last,
                               bool withFirstSeparator, const std::optional<QString>& statusTarget,
                               const QDateTime& now, const QTimeZone& zone, const DayOf& dayOf)
{
    QList<ChatRow> rows;
    if (first > last)
        return rows;
    rows.reserve(last - first + 2);
    for (qsizetype i = first; i <= last; ++i) {
        const Message& message = messages[i];
        // At index 0 the test stops before dayOf(i - 1), which would ask for the day of message
        // -1.
        if ((i > first || withFirstSeparator) && (i == 0 || !sameDay(dayOf(i - 1), dayOf(i)))) {
            ChatRow day;
            day.id = u"day-"_s + message.id;
            day.kind = ChatRow::Kind::Day;
            day.dayLabel = Format::dayLabel(message.createdAt, now, zone);
            rows.append(std::move(day));
        }
        ChatRow row;
        row.id = message.id;
        row.message = message;
        // Neighbours come from the whole list, also beyond first and last, so a partial range gets
        // the same flags as a full build.
        row.first = !joined(messages, dayOf, i - 1, i);
        row.last = !joined(messages, dayOf, i, i + 1);
        if (statusTarget == message.id)
            row.status = chatStatusText(message.status);
        rows.append(std::move(row));
    }
    return rows;
}

QList<ChatRow> chatRows(const QList<Message>& messages, const QDateTime& now, const QTimeZone& zone)
{
    // Converting a time to a zone is the costly part of a long chat's rows: once per message, not once per
    // comparison.
    QList<QDate> days;
    days.reserve(messages.size());
    for (const Message& message : messages)
        days.append(message.createdAt.isValid() ? message.createdAt.toTimeZone(zone).date() : QDate());
    return chatRowsBetween(messages, 0, messages.size() - 1, true, chatStatusTarget(messages), now, zone,
                           [&days](qsizetype i) { return days[i]; });
}

} // namespace marovelle
