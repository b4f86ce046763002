#pragma once

#include "chatbubblerules.h"
#include "foundation/recordlistmodel.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QTimeZone>

#include <optional>

namespace marovelle {

class Clock;

// One line of an open chat's list: a day row ("day-" + the id of the day's first message) or one message with
// its place in its run and, on the message that carries it, the delivery text. What the message itself shows
// is read from the chat's list of messages when asked: a row holds only what depends on its neighbours.
struct ChatRow {
    QString id;
    bool isDay = false;
    // A day row's label; a message row's when it starts a day and days are not rows of their own.
    QString dayLabel;
    bool first = true; // opens its run
    bool last = true;  // closes its run
    std::optional<QString> status;

    bool operator==(const ChatRow&) const = default;
};

// The rows of an open chat as its screen lists them, following the chat's list of messages change by change:
// a change of some messages remakes only their rows and their neighbours' (runs, day labels) and the rows that
// gain or lose the delivery text, so a refresh of a long chat costs what changed and never resets the list.
// Each message's local day and clock are converted once and kept.
//
// A chat derives a model of its own over its list of messages (a plain QObject base: QML sees these
// properties through either chat's type) and says what differs: when two neighbours join a run, a message's
// kind, its menu, which message carries the delivery text, and the roles of its bubble.
class ChatRowModel : public RecordListModel<ChatRow> {
    Q_OBJECT
    Q_PROPERTY(bool isGroup READ isGroup WRITE setGroup NOTIFY isGroupChanged)
    // The message just jumped to, highlighted for a moment; "" when none.
    Q_PROPERTY(QString flashId READ flashIdText NOTIFY flashIdChanged)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        KindRole,           // "day", or the chat's kind of message
        DayLabelRole,
        ShowsDayRole,       // a message row that carries its day's label
        MessageIdRole,
        CreatedAtRole,
        FirstRole,
        LastRole,
        StatusTextRole,     // "" when none
        TimeTextRole,       // the clock, only on the last of a run
        HighlightedRole,
        MenuActionsRole,    // the context menu's action keys, in order (ChatBubbleRules::menu)
        DeleteTitleRole,
        PaletteRole,        // the emoji a reaction sends
        PaletteTitlesRole,  // as the react menu titles them, my reaction marked
        // What the kit's bubble reads in both chats, each chat giving its own values (messageData).
        MineRole,
        ContentRole,
        MediaUrlRole,
        SenderNameRole,
        ShowsSenderNameRole,
        HasQuoteRole,
        QuoteTitleRole,
        QuoteTextRole,
        BodyTextRole,       // what the bubble shows as text
        CornersRole,        // [topLeft, topRight, bottomRight, bottomLeft]
        AttachmentRole,     // the part drawn instead of or beside the text; "" when none
        ShowsTextRole,
        HasReactionsRole,
        FramedRole,         // drawn on its fill
        FooterTextRole,     // the plain text below the bubble ("" for none)
        FooterItemRole,     // the chat's part below the bubble beside that text ("" for none)
        ChatRole,           // the first of the chat's own roles
    };

    // `deleteTitle` and `palette`: the chat's menu entry that deletes, and the emoji a reaction sends.
    ChatRowModel(bool daysAsRows, QString deleteTitle, QList<QString> palette, QObject* parent = nullptr);

    void setClock(Clock& clock) { m_clock = &clock; }
    void setZone(const QTimeZone& zone);
    bool isGroup() const { return m_group; }
    void setGroup(bool group);
    const std::optional<QString>& flashId() const { return m_flashId; }
    QString flashIdText() const { return m_flashId.value_or(QString()); }
    void setFlashId(std::optional<QString> id);
    // Remakes every row (also when only the date changed, for the day labels).
    void rebuild();

    // The row of a message; -1 when it is not listed.
    Q_INVOKABLE int indexOf(const QString& messageId) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void isGroupChanged();
    void flashIdChanged();

protected:
    // The chat's list of messages (oldest first) followed; null empties the rows.
    void follow(QAbstractItemModel* messages);
    int messageCount() const { return m_messages ? m_messages->rowCount() : 0; }
    // Tells the list that every row may read differently (the chat's names, rights or kind changed).
    void touchAll();
    // The local day of message i; invalid without a time.
    QDate dayAt(qsizetype i) const { return localTime(i).day; }
    // The local clock of message i ("" without a time).
    QString clockAt(qsizetype i) const { return localTime(i).clock; }

    virtual QString idAt(qsizetype i) const = 0;
    virtual QDateTime timeAt(qsizetype i) const = 0;
    // Whether message i and the one after it belong to one run.
    virtual bool joins(qsizetype i) const = 0;
    virtual QString kindAt(qsizetype i) const = 0;
    virtual ChatBubbleRules::MenuFacts menuFactsAt(qsizetype i) const = 0;
    virtual std::optional<QString> myReactionAt(qsizetype) const { return std::nullopt; }
    // The message that carries the delivery text, and its text.
    virtual std::optional<qsizetype> statusTarget() const { return std::nullopt; }
    virtual std::optional<QString> statusTextAt(qsizetype) const { return std::nullopt; }
    // A role of the chat's own (ChatRole and up) for message i.
    virtual QVariant messageData(qsizetype i, const ChatRow& row, int role) const = 0;
    virtual QHash<int, QByteArray> messageRoleNames() const = 0;

    QString keyOf(const ChatRow& row) const override { return row.id; }

private:
    struct LocalTime {
        QDateTime at; // what the day and clock were converted from
        QDate day;
        QString clock;
    };

    const LocalTime& localTime(qsizetype i) const;
    // The rows of messages [first, last], without the day row above `first` unless `fromTop`.
    QList<ChatRow> rowsBetween(qsizetype first, qsizetype last, bool fromTop) const;
    // Replaces the rows of the messages before the change ([from, oldEnd) of the old list) by those of the
    // messages after it ([from, newEnd) of the list now), keeping every other row.
    void replaceMessages(qsizetype from, qsizetype oldEnd, qsizetype newEnd);
    // Where each message from `from` on is in the list.
    void indexMessages(qsizetype from);
    // The id of the message that carries the delivery text.
    std::optional<QString> statusTargetId() const;
    // Where each message from `firstMessage` on is among the rows, counted from its row `firstRow`.
    void placeMessages(qsizetype firstRow, qsizetype firstMessage);
    void refreshMessageRow(const std::optional<QString>& id);
    void touchRow(int row);

    const bool m_daysAsRows;
    const QString m_deleteTitle;
    const QList<QString> m_palette;
    QPointer<QAbstractItemModel> m_messages;
    Clock* m_clock;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_group = false;
    std::optional<QString> m_flashId;
    std::optional<QString> m_statusTarget;
    mutable QHash<QString, LocalTime> m_local; // by message id
    // Where each message of the list is among the rows, in its order, and where each id is in the list (kept
    // ahead of the row signals: a view reads a row's message while the rows are still being changed).
    QList<qsizetype> m_messageRows;
    QHash<QString, qsizetype> m_messageOf;
};

} // namespace marovelle
