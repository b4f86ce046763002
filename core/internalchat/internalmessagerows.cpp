#include "internalmessagerows.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString InternalMessageRow::kindName(Kind kind)
{
    switch (kind) {
    case Kind::System: return u"system"_s;
    case Kind::Reminder: return u"reminder"_s;
    case Kind::Bubble: break;
    }
    return u"bubble"_s;
}

InternalMessageRow InternalMessageRows::at(const QList<InternalMessage>& messages, qsizetype index,
                                           const Context& context)
{
    InternalMessageRow row;
    if (index < 0 || index >= messages.size())
        return row;
    const InternalMessage& message = messages[index];
    const InternalMessage* previous = index > 0 ? &messages[index - 1] : nullptr;
    const auto dayOf = [&context](const InternalMessage& m) {
        return context.dayOf ? context.dayOf(m) : m.createdAt.toTimeZone(context.zone).date();
    };
    row.showsDay = !previous || dayOf(message) != dayOf(*previous);
    if (row.showsDay)
        row.dayLabel = Format::dayLabel(message.createdAt, context.now, context.zone);
    if (message.isSystem())
        row.kind = InternalMessageRow::Kind::System;
    else if (message.isReminder())
        row.kind = InternalMessageRow::Kind::Reminder;
    if (row.kind == InternalMessageRow::Kind::Bubble) {
        row.showName = context.isGroup
                       && (!previous || previous->senderId != message.senderId || previous->isSystem());
        row.highlighted = context.flashId && *context.flashId == message.id;
    }
    if (row.kind == InternalMessageRow::Kind::Reminder && message.reminder && message.reminder->createdBy
        && context.nameOf) {
        row.creator = context.nameOf(message.reminder->createdBy);
    }
    return row;
}

ChatBubbleRules::MenuFacts InternalMessageRows::menuFacts(const InternalMessage& message, const QString& myId)
{
    ChatBubbleRules::MenuFacts facts;
    facts.gone = message.isDeleted();
    facts.isText = message.type == u"text";
    facts.hasImage = message.type == u"image" && !message.imageUrls().isEmpty();
    facts.hasCaption = message.type == u"image" && !message.content.isEmpty();
    facts.canDelete = message.senderId && *message.senderId == myId;
    facts.reactFirst = true;
    return facts;
}

} // namespace marovelle
