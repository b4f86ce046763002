#include "internalmessagerowmodel.h"

#include "internalchatviewmodel.h"
#include "internalmessagerows.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace marovelle {

void InternalMessageRowModel::setChat(InternalChatViewModel* chat)
{
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = chat;
    if (chat) {
        // The kind of chat and the names come with the detail and the pages' users.
        connect(chat, &InternalChatViewModel::detailChanged, this, [this] {
            setGroup(m_chat->isGroup());
            touchAll();
        });
        connect(chat, &InternalChatViewModel::usersChanged, this, &InternalMessageRowModel::touchAll);
        setGroup(chat->isGroup());
    }
    follow(chat ? chat->messageModel() : nullptr);
}

const InternalMessage& InternalMessageRowModel::at(qsizetype i) const
{
    return m_chat->messages()[i];
}

bool InternalMessageRowModel::joins(qsizetype i) const
{
    return !at(i).isSystem() && at(i).senderId == at(i + 1).senderId;
}

QString InternalMessageRowModel::kindAt(qsizetype i) const
{
    if (at(i).isSystem())
        return u"system"_s;
    return at(i).isReminder() ? u"reminder"_s : u"bubble"_s;
}

ChatBubbleRules::MenuFacts InternalMessageRowModel::menuFactsAt(qsizetype i) const
{
    return InternalMessageRows::menuFacts(at(i), m_chat->myId());
}

QString InternalMessageRowModel::deleteTitle() const
{
    return InternalMessageRows::deleteTitle;
}

std::optional<QString> InternalMessageRowModel::myReactionAt(qsizetype i) const
{
    return at(i).myReaction(m_chat->myId());
}

QVariant InternalMessageRowModel::messageData(qsizetype i, const ChatRow& row, int role) const
{
    const InternalMessage& m = at(i);
    const auto& reply = m.replyTo;
    const auto& reminder = m.reminder;
    switch (role) {
    case SenderIdRole: return optionalValue(m.senderId);
    case TypeRole: return m.type;
    case Qt::DisplayRole:
    case ContentRole: return m.content;
    case MediaUrlRole: return optionalValue(m.mediaUrl);
    case ImageUrlsRole: return QStringList(m.imageUrls());
    case FileNameRole: return optionalValue(m.fileName);
    case ReplyToIdRole: return reply ? optionalValue(reply->messageId) : QVariant();
    case ReplyToSenderIdRole: return reply ? optionalValue(reply->senderId) : QVariant();
    case ReplyToPreviewRole: return reply ? optionalValue(reply->preview) : QVariant();
    case ReplyToDeletedRole: return reply && reply->deleted.value_or(false);
    case HasReplyRole: return reply.has_value();
    case ReminderTitleRole: return reminder ? QVariant(reminder->title) : QVariant();
    case ReminderDescriptionRole: return reminder ? optionalValue(reminder->description) : QVariant();
    case ReminderRepeatTextRole: return reminder ? optionalValue(reminder->repeatText) : QVariant();
    case IsDeletedRole: return m.isDeleted();
    case ReactionsRole: {
        QVariantList reactions;
        for (const InternalMessage::Reaction& r : m.reactions.value_or(QList<InternalMessage::Reaction>{})) {
            reactions.append(QVariantMap{{u"emoji"_s, r.emoji},
                                         {u"count"_s, int(r.userIds.size())},
                                         {u"userIds"_s, QStringList(r.userIds)}});
        }
        return reactions;
    }
    case MentionsRole: {
        QVariantList mentions;
        for (const InternalMessage::Mention& mention : m.mentions.value_or(QList<InternalMessage::Mention>{}))
            mentions.append(QVariantMap{{u"userId"_s, mention.userId}, {u"name"_s, mention.name}});
        return mentions;
    }
    case ShowNameRole: return isGroup() && row.first && !m.isSystem() && !m.isReminder();
    case CreatorRole:
        return m.isReminder() && reminder && reminder->createdBy ? m_chat->name(reminder->createdBy) : QString();
    default: return {};
    }
}

QHash<int, QByteArray> InternalMessageRowModel::messageRoleNames() const
{
    return {{SenderIdRole, "senderId"},
            {TypeRole, "type"},
            {ContentRole, "content"},
            {MediaUrlRole, "mediaUrl"},
            {ImageUrlsRole, "imageUrls"},
            {FileNameRole, "fileName"},
            {ReplyToIdRole, "replyToId"},
            {ReplyToSenderIdRole, "replyToSenderId"},
            {ReplyToPreviewRole, "replyToPreview"},
            {ReplyToDeletedRole, "replyToDeleted"},
            {HasReplyRole, "hasReply"},
            {ReminderTitleRole, "reminderTitle"},
            {ReminderDescriptionRole, "reminderDescription"},
            {ReminderRepeatTextRole, "reminderRepeatText"},
            {IsDeletedRole, "isDeleted"},
            {ReactionsRole, "reactions"},
            {MentionsRole, "mentions"},
            {ShowNameRole, "showName"},
            {CreatorRole, "creator"}};
}

} // namespace marovelle
