#pragma once

#include "conversation.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// Customer conversations as the inbox and the notifications screen list them.
class ConversationListModel : public RecordListModel<Conversation> {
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
        PreviewRole,  // the last message as a row shows it ("📷 Hình ảnh" for a picture)
        TimeTextRole, // the last message's short time against now ("" without one)
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const Conversation& conversation) const override { return conversation.id; }
};

} // namespace marovelle
