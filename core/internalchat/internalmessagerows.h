#pragma once

#include "internalmessage.h"
#include "chat/chatbubblerules.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace marovelle {

// What the chat screen's list draws for one loaded message, from that message and the one before it alone.
struct InternalMessageRow {
    enum class Kind { Bubble, System, Reminder };

    // A day label above the first message and above each message of another calendar day than the one before.
    bool showsDay = false;
    QString dayLabel;
    Kind kind = Kind::Bubble;
    // In a group, a bubble names its sender when it starts a run: first loaded, another sender than the one
    // before (an absent sender is a sender of its own), or after a system notice. Day labels do not break a run.
    bool showName = false;
    // The bubble just jumped to.
    bool highlighted = false;
    // A reminder card's creator by name; "" without one.
    QString creator;

    bool operator==(const InternalMessageRow&) const = default;

    static QString kindName(Kind kind);
};

// Turns the chat's loaded messages into their rows (InternalMessageRowModel lists them): each row from its
// message and the one before it, in the context of the chat (group or direct, the message being flashed).
class InternalMessageRows {
public:
    struct Context {
        bool isGroup = false;
        std::optional<QString> flashId;
        // The display name of a user id (the chat model's name(of:)).
        std::function<QString(const std::optional<QString>&)> nameOf;
        QDateTime now;
        QTimeZone zone = QTimeZone::systemTimeZone();
        // The calendar day of a message in `zone`, for a caller that keeps each message's day once converted;
        // converted here when unset.
        std::function<QDate(const InternalMessage&)> dayOf;
    };

    // The row of messages[index]; messages are oldest first.
    static InternalMessageRow at(const QList<InternalMessage>& messages, qsizetype index, const Context& context);

    // The menu: none for a deleted message, the palette before the reply, the copies the message has
    // something for, and delete on one's own messages only.
    static ChatBubbleRules::MenuFacts menuFacts(const InternalMessage& message, const QString& myId);
    static inline const QString deleteTitle = QStringLiteral("Xóa tin của bạn");

    InternalMessageRows() = delete;
};

} // namespace marovelle
