#pragma once

#include "conversation.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// Customer conversations as the inbox and the notifications screen list them.
class ConversationListModel final : public RecordListModel<Conversation> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        StatusRole, // "open", "pending" or "resolved"
        DisplayNameRole,
        ChannelTypeRole,
        ChannelNameRole,
        ContactAvatarRole,
        IsGroupRole,
        LastMessageRole,
        LastMessageTypeRole,
        LastMessageAtRole,
        UnreadCountRole,
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const Conversation& conversation) const override { return conversation.id; }
};

} // namespace marovelle
