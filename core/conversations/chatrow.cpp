#include "chatrow.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> senderName(const Message& message)
{
    return message.metadata ? message.metadata->senderName : std::nullopt;
}

// Each message's day in `zone`, invalid for a message without a time. Converting a time to a zone is the
// costly part of a long chat's rows, so it happens once per message, not once per comparison.
QList<QDate> localDays(const QList<Message>& messages, const QTimeZone& zone)
{
    QList<QDate> days;
    days.reserve(messages.size());
    for (const Message& message : messages)
        days.append(message.createdAt.isValid() ? message.createdAt.toTimeZone(zone).date() : QDate());
    return days;
}

bool sameDay(const QDate& a, const QDate& b)
{
    return a.isValid() && b.isValid() && a == b;
}

// Whether messages i and j (neighbours; either may be out of range) belong to one run.
bool joined(const QList<Message>& messages, const QList<QDate>& days, qsizetype i, qsizetype j)
{
    if (i < 0 || j < 0 || i >= messages.size() || j >= messages.size())
        return false;
    const Message& a = messages[i];
    const Message& b = messages[j];
    if (a.senderType != b.senderType || senderName(a) != senderName(b))
        return false;
    if (!sameDay(days[i], days[j]))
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

QList<ChatRow> chatRows(const QList<Message>& messages, const QDateTime& now, const QTimeZone& zone)
{
    QList<ChatRow> rows;
    if (messages.isEmpty())
        return rows;
    rows.reserve(messages.size() + messages.size() / 8 + 1);

    // The newest outgoing message the service has: a later pending or failed one leaves the status where it was.
    std::optional<QString> statusTarget;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->isFromAgent() && !it->isPending && it->status != MessageStatus::Failed) {
            statusTarget = it->id;
            break;
        }
    }

    const QList<QDate> days = localDays(messages, zone);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
        if (i == 0 || !sameDay(days[i - 1], days[i])) {
            ChatRow day;
            day.id = u"day-"_s + message.id;
            day.kind = ChatRow::Kind::Day;
            day.dayLabel = Format::dayLabel(message.createdAt, now, zone);
            rows.append(std::move(day));
        }
        ChatRow row;
        row.id = message.id;
        row.message = message;
        row.first = !joined(messages, days, i - 1, i);
        row.last = !joined(messages, days, i, i + 1);
        if (statusTarget == message.id)
            row.status = chatStatusText(message.status);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace marovelle
