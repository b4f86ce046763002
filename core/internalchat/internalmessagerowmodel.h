#pragma once

#include "internalmessagelistmodel.h"
#include "internalmessagerows.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QPointer>

#include <optional>

namespace marovelle {

class Clock;
class InternalChatViewModel;

// The loaded messages of an open chat with what the list draws for each (InternalMessageRows) added to the
// message roles. A message's values depend on the one before it, so every change of the messages also
// refreshes the row after it; the chat's kind, its names and the highlight refresh the rows they touch. Each
// row also carries its context menu and palette: the screen draws the menu it is given.
class InternalMessageRowModel : public QIdentityProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString flashId READ flashIdText NOTIFY flashIdChanged)

public:
    enum Role {
        ShowsDayRole = InternalMessageListModel::MentionedIdsRole + 100,
        DayLabelRole,
        KindRole, // "bubble", "system" or "reminder"
        ShowNameRole,
        HighlightedRole,
        CreatorRole,
        MenuActionsRole,   // the context menu's action keys, in order (ChatBubbleRules::menu)
        DeleteTitleRole,
        PaletteRole,       // the emoji a reaction sends
        PaletteTitlesRole, // as the palette titles them, my reaction marked
    };

    explicit InternalMessageRowModel(QObject* parent = nullptr);

    // The chat whose messages are listed; null empties the list.
    void setChat(InternalChatViewModel* chat);
    void setClock(Clock& clock) { m_clock = &clock; }
    void setZone(const QTimeZone& zone)
    {
        m_zone = zone;
        m_days.clear();
    }
    const std::optional<QString>& flashId() const { return m_flashId; }
    QString flashIdText() const { return m_flashId.value_or(QString()); }
    void setFlashId(std::optional<QString> id);
    // The row of a message id; -1 when it is not loaded.
    Q_INVOKABLE int indexOf(const QString& messageId) const;

    InternalMessageRow rowAt(int row) const;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void flashIdChanged();

private:
    void touch(int first, int last);
    void touchAll() { touch(0, rowCount() - 1); }

    QDate dayOf(const InternalMessage& message) const;
    QVariant menuData(int row, int role) const;

    struct LocalDay {
        QDateTime at; // what the day was converted from
        QDate day;
    };

    QPointer<InternalChatViewModel> m_chat;
    Clock* m_clock = nullptr;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    // Converting a time to the zone is the costly part of a row, and every role of every row the list draws asks
    // for two days: each message's is converted once, by id.
    mutable QHash<QString, LocalDay> m_days;
    std::optional<QString> m_flashId;
};

} // namespace marovelle
