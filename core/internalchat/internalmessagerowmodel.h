#pragma once

#include "internalmessage.h"
#include "chat/chatrowmodel.h"

namespace marovelle {

class InternalChatViewModel;

// The internal chat's rows: one per message, the day's label on the first message of each day; a run goes on
// while the sender stays the same and ends after a system notice (day labels do not break it); kinds
// "bubble", "system" and "reminder"; in a group a bubble names its sender when it starts a run.
class InternalMessageRowModel : public ChatRowModel {
    Q_OBJECT

public:
    enum Role {
        SenderIdRole = ChatRole,
        TypeRole,
        ImageUrlsRole,
        FileNameRole,
        ReplyToIdRole,
        ReplyToSenderIdRole,
        ReplyToPreviewRole,
        ReplyToDeletedRole,
        ReminderTitleRole,
        ReminderDescriptionRole,
        ReminderRepeatTextRole,
        IsDeletedRole,
        ReactionsRole, // a list of {"emoji", "count", "userIds"} in the service's order
        MentionsRole,  // a list of {"userId", "name"} as stored with the message
        ShowNameRole,  // a run's first bubble in a group: the sender's name above it (on a colleague's), space
        CreatorRole,   // a reminder card's creator by name; "" without one
        AvatarUrlRole,
        TextHighlightsRole, // the mention runs of the body text: [{start, length, color, background}]
    };

    explicit InternalMessageRowModel(QObject* parent = nullptr)
        : ChatRowModel(false, deleteMessageTitle, InternalReaction::palette(), parent)
    {
    }

    // The chat whose messages are listed; null empties the list.
    void setChat(InternalChatViewModel* chat);

    // The menu: none for a deleted message, the palette before the reply, the copies the message has
    // something for, and delete on one's own messages only.
    static ChatBubbleRules::MenuFacts menuFacts(const InternalMessage& message, const QString& myId);
    static inline const QString deleteMessageTitle = QStringLiteral("Xóa tin của bạn");

protected:
    QString idAt(qsizetype i) const override { return at(i).id; }
    QDateTime timeAt(qsizetype i) const override { return at(i).createdAt; }
    bool joins(qsizetype i) const override;
    QString kindAt(qsizetype i) const override;
    ChatBubbleRules::MenuFacts menuFactsAt(qsizetype i) const override;
    std::optional<QString> myReactionAt(qsizetype i) const override;
    QVariant messageData(qsizetype i, const ChatRow& row, int role) const override;
    QHash<int, QByteArray> messageRoleNames() const override;

private:
    const InternalMessage& at(qsizetype i) const;
    bool mine(const InternalMessage& message) const;
    QVariantList mentionHighlights(const InternalMessage& message) const;

    QPointer<InternalChatViewModel> m_chat;
};

} // namespace marovelle
