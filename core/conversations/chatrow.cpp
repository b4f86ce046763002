#include "chatrow.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> senderName(const Message& message)
{
    return message.metadata ? message.metadata->senderName : std::nullopt;
}

bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone)
{
    return a.isValid() && b.isValid() && a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

bool joined(const Message* a, const Message* b, const QTimeZone& zone)
{
    if (!a || !b || a->senderType != b->senderType || senderName(*a) != senderName(*b))
        return false;
    if (!sameDay(a->createdAt, b->createdAt, zone))
        return false;
    // Either order of the two times: a refresh may bring a message stamped a little before its predecessor.
    return std::abs(a->createdAt.msecsTo(b->createdAt)) < chatRunGapSeconds * 1000;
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

    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
        const Message* prev = i > 0 ? &messages[i - 1] : nullptr;
        const Message* next = i + 1 < messages.size() ? &messages[i + 1] : nullptr;
        if (!prev || !sameDay(prev->createdAt, message.createdAt, zone)) {
            ChatRow day;
            day.id = u"day-"_s + message.id;
            day.kind = ChatRow::Kind::Day;
            day.dayLabel = Format::dayLabel(message.createdAt, now, zone);
            rows.append(std::move(day));
        }
        ChatRow row;
        row.id = message.id;
        row.message = message;
        row.first = !joined(prev, &message, zone);
        row.last = !joined(&message, next, zone);
        if (statusTarget == message.id)
            row.status = chatStatusText(message.status);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace marovelle
