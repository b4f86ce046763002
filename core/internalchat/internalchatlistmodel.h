#pragma once

#include "internalchatsummary.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// The rows of the internal chat list, in the service's order, as the chat list screen shows them.
class InternalChatListModel final : public RecordListModel<InternalChatSummary> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        DisplayNameRole,
        PhotoUrlRole,
        DirectUserIdRole,
        MemberCountRole,
        IsGroupRole,
        IsMutedRole,
        UnreadRole,
        MentionsRole,
        LastMessageAtRole,
        LastMessagePreviewRole,
        LastMessageSenderNameRole,
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const InternalChatSummary& row) const override { return row.id; }
};

} // namespace marovelle
