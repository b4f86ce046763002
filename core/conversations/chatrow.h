#pragma once

#include "message.h"

#include <QTimeZone>

#include <functional>
#include <optional>

namespace marovelle {

// One line of an open chat's list: a day separator ("day-" + the id of the first message of that day) or
// one message with its place in the run of messages from the same sender and, on the newest outgoing message
// that reached the service, its delivery status text.
struct ChatRow {
    enum class Kind { Day, Message };

    QString id;
    Kind kind = Kind::Message;
    QString dayLabel;                    // separators only
    marovelle::Message message;          // message rows only
    bool first = true;                   // opens its run
    bool last = true;                    // closes its run
    std::optional<QString> status;       // "Đã gửi", "Đã nhận", "Đã xem"

    bool operator==(const ChatRow&) const = default;
};

// A run joins consecutive messages from the same side and the same named sender (two absent names are the
// same) on the same day of `zone`, each less than 300 s after the one before.
inline constexpr qint64 chatRunGapSeconds = 300;

// The delivery text of a status; none for a failed message or no status.
std::optional<QString> chatStatusText(const std::optional<MessageStatus>& status);

// The rows of `messages` (oldest first, not sorted here): a separator before the first message of every day,
// then one row per message. Linear in the number of messages. `now` labels the days ("Hôm nay", "Hôm qua").
QList<ChatRow> chatRows(const QList<Message>& messages, const QDateTime& now,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

// The id of the message that carries the delivery text: the newest outgoing one the service has (a later
// pending or failed one leaves the text where it was).
std::optional<QString> chatStatusTarget(const QList<Message>& messages);

// Part of chatRows(): the rows of messages[first, last] as chatRows() makes them within the whole list, without
// the separator above `first` unless `withFirstSeparator`. `dayOf(i)` is the local day of messages[i]
// (invalid without a time), so that a caller that keeps the days converts each time once.
QList<ChatRow> chatRowsBetween(const QList<Message>& messages, qsizetype first, qsizetype last,
                               bool withFirstSeparator, const std::optional<QString>& statusTarget,
                               const QDateTime& now, const QTimeZone& zone,
                               const std::function<QDate(qsizetype)>& dayOf);

} // namespace marovelle
