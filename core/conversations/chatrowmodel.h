#pragma once

#include "chatrow.h"
#include "foundation/recordlistmodel.h"

#include <QPointer>

namespace marovelle {

class Clock;
class MessageListModel;

// The rows of an open chat (day separators and messages with their run flags and status) as the chat screen
// lists them, following the chat's message list: every change of the messages recomputes the rows and
// applies only the difference, so an appended message inserts its rows and changes at most its neighbours'
// run flags and the row that loses the status text; never a reset. Each message row also carries what its
// bubble shows (MessageBubbleRules).
class ChatRowModel : public RecordListModel<ChatRow> {
    Q_OBJECT
    Q_PROPERTY(bool isGroup READ isGroup WRITE setGroup NOTIFY isGroupChanged)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        KindRole,           // "day" or "message"
        DayLabelRole,
        MessageIdRole,
        IsAgentRole,
        FirstRole,
        LastRole,
        StatusTextRole,     // "" when none
        BodyRole,           // "picture", "link", "call", "bank", "text"
        TextRole,           // what the body shows as text (cut when long; file label; call text)
        ContentRole,        // the whole content, for copying
        MessageTypeRole,
        MediaUrlRole,
        LinkSymbolRole,
        BankAmountTextRole,
        IsBarePictureRole,
        ShowsSenderNameRole,
        SenderNameRole,
        HasQuoteRole,
        QuoteTitleRole,
        QuoteTextRole,
        OrderIdRole,        // "" when none
        OrderNumberRole,
        ReactionTextsRole,  // QStringList
        ReactionsNameRole,  // accessibility text
        IsPendingRole,
        FooterRole,         // "none", "retry", "info"
        TimeTextRole,       // the clock, only on the last of a run
        CornersRole,        // [topLeft, topRight, bottomRight, bottomLeft]
    };

    explicit ChatRowModel(QObject* parent = nullptr);

    // The list followed; null empties the rows.
    void setSource(MessageListModel* source);
    void setClock(Clock& clock) { m_clock = &clock; }
    void setZone(const QTimeZone& zone) { m_zone = zone; }
    bool isGroup() const { return m_group; }
    void setGroup(bool group);
    // Recomputes from the source (also when only the date changed, for the day labels).
    void rebuild();

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void isGroupChanged();

protected:
    QString keyOf(const ChatRow& row) const override { return row.id; }

private:
    QPointer<MessageListModel> m_source;
    Clock* m_clock = nullptr;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_group = false;
};

} // namespace marovelle
