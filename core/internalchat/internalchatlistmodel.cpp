#include "internalchatlistmodel.h"

namespace marovelle {

QVariant InternalChatListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InternalChatSummary& row = rows()[index.row()];
    switch (role) {
    case IdRole: return row.id;
    case TypeRole: return row.type;
    case Qt::DisplayRole:
    case DisplayNameRole: return row.displayName();
    case PhotoUrlRole: return optionalValue(row.photoUrl);
    case DirectUserIdRole: return optionalValue(row.directUserId);
    case MemberCountRole: return optionalValue(row.memberCount);
    case IsGroupRole: return row.isGroup();
    case IsMutedRole: return row.isMuted();
    case UnreadRole: return row.unread();
    case MentionsRole: return row.mentions();
    case LastMessageAtRole: return optionalValue(row.lastMessageAt);
    case LastMessagePreviewRole: return optionalValue(row.lastMessagePreview);
    case LastMessageSenderNameRole: return optionalValue(row.lastMessageSenderName);
    default: return {};
    }
}

QHash<int, QByteArray> InternalChatListModel::roleNames() const
{
    return {{IdRole, "chatId"},
            {TypeRole, "type"},
            {DisplayNameRole, "displayName"},
            {PhotoUrlRole, "photoUrl"},
            {DirectUserIdRole, "directUserId"},
            {MemberCountRole, "memberCount"},
            {IsGroupRole, "isGroup"},
            {IsMutedRole, "isMuted"},
            {UnreadRole, "unread"},
            {MentionsRole, "mentions"},
            {LastMessageAtRole, "lastMessageAt"},
            {LastMessagePreviewRole, "lastMessagePreview"},
            {LastMessageSenderNameRole, "lastMessageSenderName"}};
}

} // namespace marovelle
