#pragma once

#include "internalmessage.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// The loaded messages of one internal chat, oldest first, as the chat screen lists them.
class InternalMessageListModel final : public RecordListModel<InternalMessage> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SenderIdRole,
        TypeRole,
        ContentRole,
        MediaUrlRole,
        ImageUrlsRole,
        FileNameRole,
        PreviewTextRole,
        ReplyToIdRole,
        ReplyToSenderIdRole,
        ReplyToPreviewRole,
        ReplyToDeletedRole,
        ReminderTitleRole,
        ReminderDescriptionRole,
        ReminderRepeatTextRole,
        IsDeletedRole,
        IsSystemRole,
        IsReminderRole,
        CreatedAtRole,
        ReactionsRole, // a list of {"emoji", "count", "userIds"} in the service's order
        MentionedIdsRole,
        HasReplyRole,
        MentionsRole, // a list of {"userId", "name"} as stored with the message
        ReminderCreatedByRole, // the user id of a fired reminder's creator, for the card's "tạo bởi"
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const InternalMessage& message) const override { return message.id; }
};

} // namespace marovelle
