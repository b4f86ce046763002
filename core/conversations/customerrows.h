#pragma once

#include "messagebubblerules.h"
#include "messagelistmodel.h"
#include "chat/chatrowmodel.h"

namespace marovelle {

// The customer chat's rows: day rows of their own; a run joins messages from the same side and the same named
// sender (two absent names are the same) on the same day, each less than 300 s after the one before; the
// delivery text sits on the newest outgoing message the service has; each message row carries what its
// bubble shows (MessageBubbleRules).
class CustomerRowModel : public ChatRowModel {
    Q_OBJECT
    // Whether the member may reply to customers: without it the menus offer neither reply nor reaction.
    Q_PROPERTY(bool canReply READ canReply WRITE setCanReply NOTIFY canReplyChanged)

public:
    static constexpr qint64 runGapSeconds = 300;

    enum Role {
        BodyRole = ChatRole, // "picture", "link", "call", "bank", "text"
        MessageTypeRole,
        LinkSymbolRole,
        BankAmountTextRole,
        IsBarePictureRole,
        OrderIdRole,        // "" when none
        OrderNumberRole,
        ReactionTextsRole,  // QStringList
        ReactionPillsRole,  // [{emoji, count}]
        ReactionsNameRole,  // accessibility text
        IsPendingRole,
        FooterRole,         // "none", "retry", "info"
    };

    explicit CustomerRowModel(QObject* parent = nullptr)
        : ChatRowModel(true, MessageBubbleRules::deleteTitle, MessageBubbleRules::palette(), parent)
    {
    }

    // The list followed; null empties the rows.
    void setSource(MessageListModel* source)
    {
        m_source = source;
        follow(source);
    }
    bool canReply() const { return m_canReply; }
    void setCanReply(bool canReply);

    // The delivery text of a status; none for a failed message or no status.
    static std::optional<QString> statusText(const std::optional<MessageStatus>& status);

Q_SIGNALS:
    void canReplyChanged();

protected:
    QString idAt(qsizetype i) const override { return at(i).id; }
    QDateTime timeAt(qsizetype i) const override { return at(i).createdAt; }
    bool joins(qsizetype i) const override;
    QString kindAt(qsizetype) const override { return QStringLiteral("message"); }
    ChatBubbleRules::MenuFacts menuFactsAt(qsizetype i) const override;
    std::optional<qsizetype> statusTarget() const override;
    std::optional<QString> statusTextAt(qsizetype i) const override { return statusText(at(i).status); }
    QVariant messageData(qsizetype i, const ChatRow& row, int role) const override;
    QHash<int, QByteArray> messageRoleNames() const override;

private:
    const Message& at(qsizetype i) const { return m_source->rows()[i]; }

    QPointer<MessageListModel> m_source;
    bool m_canReply = false;
};

} // namespace marovelle
