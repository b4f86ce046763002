/*
 * Answers a view's role queries from the conversations kept by the base model and gives each
 * declared role the name that delegates bind to. A new role needs an entry in both functions:
 * data() for its value, roleNames() for its name. Values go out as stored or as texts that Format
 * makes.
 */
#include "conversationlistmodel.h"

#include "formatting/format.h"

namespace marovelle {

QVariant ConversationListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid index, a row out of range or an index with a parent, so the row lookup
    // below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Conversation& c = rows()[index.row()];
    switch (role) {
    case IdRole: return c.id;
    case StatusRole: return json::rawValue(c.status);
    case DisplayNameRole:
    case Qt::DisplayRole: return c.displayName();
    case ChannelTypeRole: return optionalValue(c.channelType);
    case ChannelNameRole: return optionalValue(c.channelName);
    case ContactAvatarRole: return optionalValue(c.contactAvatar);
    // An unknown group flag counts as not a group.
    case IsGroupRole: return c.contactIsGroup.value_or(false);
    case LastMessageRole: return optionalValue(c.lastMessage);
    case LastMessageTypeRole: return optionalValue(c.lastMessageType);
    case LastMessageAtRole: return optionalValue(c.lastMessageAt);
    case UnreadCountRole: return c.unread();
    case PreviewRole: return Format::lastPreview(c.lastMessageType, c.lastMessage);
    case TimeTextRole: return Format::shortTime(c.lastMessageAt);
    default: return {};
    }
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    return {{IdRole, "conversationId"},     {StatusRole, "status"},
            {DisplayNameRole, "displayName"}, {ChannelTypeRole, "channelType"},
            {ChannelNameRole, "channelName"}, {ContactAvatarRole, "contactAvatar"},
            {IsGroupRole, "isGroup"},         {LastMessageRole, "lastMessage"},
            {LastMessageTypeRole, "lastMessageType"}, {LastMessageAtRole, "lastMessageAt"},
            {UnreadCountRole, "unreadCount"}, {PreviewRole, "preview"},
            {TimeTextRole, "timeText"}};
}

} // namespace marovelle
