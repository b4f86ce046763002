#pragma once

#include "chatrow.h"
#include "foundation/recordlistmodel.h"

#include <QHash>
#include <QPointer>

namespace marovelle {

class Clock;
class MessageListModel;

// The rows of an open chat (day separators and messages with their run flags and status) as the chat screen
// lists them, following the chat's message list change by change: a change of some messages recomputes only
// their rows and their neighbours' (run flags, separators) and the rows that gain or lose the status text, so
// a refresh of a long chat costs what changed, never a pass over the whole chat, and never a reset. Each
// message's local day and clock are converted once and kept. Each message row also carries what its bubble
// shows (MessageBubbleRules), its context menu included: the screen draws the menu it is given.
class ChatRowModel : public RecordListModel<ChatRow> {
    Q_OBJECT
    Q_PROPERTY(bool isGroup READ isGroup WRITE setGroup NOTIFY isGroupChanged)
    // Whether the member may reply to customers: without it the menus offer neither reply nor reaction.
    Q_PROPERTY(bool canReply READ canReply WRITE setCanReply NOTIFY canReplyChanged)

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
        MenuActionsRole,    // the context menu's action keys, in order (ChatBubbleRules::menu)
        DeleteTitleRole,
        PaletteRole,        // the emoji a reaction sends
        PaletteTitlesRole,  // as the react submenu titles them
    };

    explicit ChatRowModel(QObject* parent = nullptr);

    // The list followed; null empties the rows.
    void setSource(MessageListModel* source);
    void setClock(Clock& clock) { m_clock = &clock; }
    void setZone(const QTimeZone& zone)
    {
        m_zone = zone;
        m_local.clear();
    }
    bool isGroup() const { return m_group; }
    void setGroup(bool group);
    bool canReply() const { return m_canReply; }
    void setCanReply(bool canReply);
    // Recomputes from the source (also when only the date changed, for the day labels).
    void rebuild();

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void isGroupChanged();
    void canReplyChanged();

protected:
    QString keyOf(const ChatRow& row) const override { return row.id; }

private:
    struct LocalTime {
        QDateTime at; // what the day and clock were converted from
        QDate day;
        QString clock;
    };

    const LocalTime& localTime(const Message& message) const;
    // Replaces the rows of the messages before the change ([from, oldEnd) of the old list) by those of the
    // messages after it ([from, newEnd) of the source), keeping every other row.
    void replaceMessages(qsizetype from, qsizetype oldEnd, qsizetype newEnd);
    // Gives the status text to its new message, if it moved.
    void followStatusTarget();
    void refreshMessageRow(qsizetype message);
    // Notes where the messages from `fromMessage` on are, its row being at or below `fromRow`.
    void indexRows(qsizetype fromRow, qsizetype fromMessage);
    // Where message i's own row is (its separator, if any, is just above).
    qsizetype rowOfMessage(qsizetype i) const { return m_messageRows[i]; }

    QPointer<MessageListModel> m_source;
    Clock* m_clock = nullptr;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_group = false;
    bool m_canReply = false;
    mutable QHash<QString, LocalTime> m_local; // by message id
    QList<qsizetype> m_messageRows;            // the row of each message of the source, in its order
    std::optional<QString> m_statusTarget;
};

} // namespace marovelle
