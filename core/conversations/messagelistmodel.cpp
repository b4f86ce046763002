#include "messagelistmodel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace marovelle {

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Message& m = rows()[index.row()];
    const std::optional<MessageMetadata>& meta = m.metadata;
    switch (role) {
    case IdRole: return m.id;
    case SenderTypeRole: return json::rawValue(m.senderType);
    case ContentRole:
    case Qt::DisplayRole: return m.content;
    case MessageTypeRole: return m.messageType;
    case MediaUrlRole: return optionalValue(m.mediaUrl);
    case StatusRole: return m.status ? json::rawValue(*m.status) : QString();
    case CreatedAtRole: return m.createdAt;
    case SenderNameRole: return meta ? optionalValue(meta->senderName) : QVariant();
    case ReplyToPreviewRole: return meta ? optionalValue(meta->replyToPreview) : QVariant();
    case ReplyToSenderNameRole: return meta ? optionalValue(meta->replyToSenderName) : QVariant();
    case BankAmountRole: return meta ? optionalValue(meta->bankAmount) : QVariant();
    case OrderNumberRole: return meta ? optionalValue(meta->orderNumber) : QVariant();
    case ReactionsRole: {
        QVariantList groups;
        for (const auto& [emoji, count] : MessageReaction::grouped(m.reactions))
            groups.append(QVariantMap{{u"emoji"_s, emoji}, {u"count"_s, count}});
        return groups;
    }
    case IsPendingRole: return m.isPending;
    case IsLocalRole: return isLocal(m);
    default: return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {{IdRole, "messageId"},
            {SenderTypeRole, "senderType"},
            {ContentRole, "content"},
            {MessageTypeRole, "messageType"},
            {MediaUrlRole, "mediaUrl"},
            {StatusRole, "status"},
            {CreatedAtRole, "createdAt"},
            {SenderNameRole, "senderName"},
            {ReplyToPreviewRole, "replyToPreview"},
            {ReplyToSenderNameRole, "replyToSenderName"},
            {BankAmountRole, "bankAmount"},
            {OrderNumberRole, "orderNumber"},
            {ReactionsRole, "reactions"},
            {IsPendingRole, "isPending"},
            {IsLocalRole, "isLocal"}};
}

} // namespace marovelle
