/*
 * Answers a view's request for one field of one message. The role number picks the field: data()
 * finds the message by its row and returns the field as a variant, and roleNames() gives the text
 * names under which a view asks for the same roles. Plain fields pass through, derived ones come
 * from the message's own methods, and nested lists are rebuilt as variant lists and maps. Nothing
 * is cached here, so a call reads the message as it stands at that moment.
 */
#include "internalmessagelistmodel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace marovelle {

QVariant InternalMessageListModel::data(const QModelIndex& index, int role) const
{
    // The row is used as a subscript below without another check, so an index that is invalid, out
    // of range or has a parent must end here with an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InternalMessage& m = rows()[index.row()];
    const auto& reply = m.replyTo;
    const auto& reminder = m.reminder;
    switch (role) {
    case IdRole: return m.id;
    case SenderIdRole: return optionalValue(m.senderId);
    case TypeRole: return m.type;
    case Qt::DisplayRole:
    case ContentRole: return m.content;
    case MediaUrlRole: return optionalValue(m.mediaUrl);
    case ImageUrlsRole: return QStringList(m.imageUrls());
    case FileNameRole: return optionalValue(m.fileName);
    case PreviewTextRole: return m.previewText();
    // A reply field can be missing on two levels: the reply itself, or the field within it.
    // ReplyToDeletedRole folds both into false, so it yields a plain bool even for a message that
    // answers nothing.
    case ReplyToIdRole: return reply ? optionalValue(reply->messageId) : QVariant();
    case ReplyToSenderIdRole: return reply ? optionalValue(reply->senderId) : QVariant();
    case ReplyToPreviewRole: return reply ? optionalValue(reply->preview) : QVariant();
    case ReplyToDeletedRole: return reply && reply->deleted.value_or(false);
    case ReminderTitleRole: return reminder ? QVariant(reminder->title) : QVariant();
    case ReminderDescriptionRole: return reminder ? optionalValue(reminder->description) : QVariant();
    case ReminderRepeatTextRole: return reminder ? optionalValue(reminder->repeatText) : QVariant();
    case IsDeletedRole: return m.isDeleted();
    case IsSystemRole: return m.isSystem();
    case IsReminderRole: return m.isReminder();
    case CreatedAtRole: return m.createdAt;
    case ReactionsRole: {
        QVariantList reactions;
        // value_or turns a missing list into an empty one, so both give an empty variant list; the
        // loop keeps that temporary list alive until it ends.
        for (const InternalMessage::Reaction& r : m.reactions.value_or(QList<InternalMessage::Reaction>{})) {
            // The count is derived from the choosers: three user ids give 3. It is narrowed to int
            // because size() is a 64-bit type on 64-bit platforms.
            reactions.append(QVariantMap{{u"emoji"_s, r.emoji},
                                         {u"count"_s, int(r.userIds.size())},
                                         {u"userIds"_s, QStringList(r.userIds)}});
        }
        return reactions;
    }
    case MentionedIdsRole: {
        QStringList ids;
        for (const InternalMessage::Mention& mention : m.mentions.value_or(QList<InternalMessage::Mention>{}))
            ids.append(mention.userId);
        return ids;
    }
    case HasReplyRole: return reply.has_value();
    case MentionsRole: {
        QVariantList mentions;
        for (const InternalMessage::Mention& mention : m.mentions.value_or(QList<InternalMessage::Mention>{}))
            mentions.append(QVariantMap{{u"userId"_s, mention.userId}, {u"name"_s, mention.name}});
        return mentions;
    }
    case ReminderCreatedByRole: return reminder ? optionalValue(reminder->createdBy) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> InternalMessageListModel::roleNames() const
{
    // A role needs its case in data() and its name here to be readable by name. Qt::DisplayRole
    // has no entry, so it answers by number only.
    return {{IdRole, "messageId"},
            {SenderIdRole, "senderId"},
            {TypeRole, "type"},
            {ContentRole, "content"},
            {MediaUrlRole, "mediaUrl"},
            {ImageUrlsRole, "imageUrls"},
            {FileNameRole, "fileName"},
            {PreviewTextRole, "previewText"},
            {ReplyToIdRole, "replyToId"},
            {ReplyToSenderIdRole, "replyToSenderId"},
            {ReplyToPreviewRole, "replyToPreview"},
            {ReplyToDeletedRole, "replyToDeleted"},
            {ReminderTitleRole, "reminderTitle"},
            {ReminderDescriptionRole, "reminderDescription"},
            {ReminderRepeatTextRole, "reminderRepeatText"},
            {IsDeletedRole, "isDeleted"},
            {IsSystemRole, "isSystem"},
            {IsReminderRole, "isReminder"},
            {CreatedAtRole, "createdAt"},
            {ReactionsRole, "reactions"},
            {MentionedIdsRole, "mentionedIds"},
            {HasReplyRole, "hasReply"},
            {MentionsRole, "mentions"},
            {ReminderCreatedByRole, "reminderCreatedBy"}};
}

} // namespace marovelle
