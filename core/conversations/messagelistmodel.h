#pragma once

#include "message.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// The messages of one open chat, oldest first, as the chat screen lists them.
class MessageListModel final : public RecordListModel<Message> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SenderTypeRole, // "contact" or "agent"
        ContentRole,
        MessageTypeRole,
        MediaUrlRole,
        StatusRole, // "sent", "delivered", "read", "failed" or ""
        CreatedAtRole,
        SenderNameRole,
        ReplyToPreviewRole,
        ReplyToSenderNameRole,
        BankAmountRole,
        OrderNumberRole,
        ReactionsRole, // a list of {"emoji", "count"}, grouped
        IsPendingRole,
        IsLocalRole,
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A message made on this device that the service has not stored yet.
    static bool isLocal(const Message& message) { return message.id.startsWith(QStringLiteral("local-")); }

protected:
    QString keyOf(const Message& message) const override { return message.id; }
};

} // namespace marovelle
