#include "internalmessagerowmodel.h"

#include "internalchatviewmodel.h"
#include "foundation/clock.h"

namespace marovelle {

InternalMessageRowModel::InternalMessageRowModel(QObject* parent) : QIdentityProxyModel(parent) {}

void InternalMessageRowModel::setChat(InternalChatViewModel* chat)
{
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    m_chat = chat;
    m_days.clear();
    setSourceModel(chat ? chat->messageModel() : nullptr);
    if (!chat)
        return;
    // An insertion changes the row after it (its day label and run); a removal the row now in its place.
    // Told from the source, after this proxy has passed the change on: a view that hears of a changed row
    // before it hears of the insertion refreshes the row that sat at that place before (the wrong message).
    connect(chat->messageModel(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) { touch(last + 1, last + 1); });
    connect(chat->messageModel(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { touch(first, first); });
    connect(chat->messageModel(), &QAbstractItemModel::rowsMoved, this, &InternalMessageRowModel::touchAll);
    // A changed message (a deletion, a new type or sender) also changes the run of the one after it.
    connect(chat->messageModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex& bottom) { touch(bottom.row() + 1, bottom.row() + 1); });
    // The kind of chat and the names come with the detail and the pages' users.
    connect(chat, &InternalChatViewModel::detailChanged, this, &InternalMessageRowModel::touchAll);
    connect(chat, &InternalChatViewModel::usersChanged, this, &InternalMessageRowModel::touchAll);
}

void InternalMessageRowModel::setFlashId(std::optional<QString> id)
{
    if (m_flashId == id)
        return;
    const int before = m_flashId ? indexOf(*m_flashId) : -1;
    m_flashId = std::move(id);
    const int after = m_flashId ? indexOf(*m_flashId) : -1;
    touch(before, before);
    touch(after, after);
    Q_EMIT flashIdChanged();
}

int InternalMessageRowModel::indexOf(const QString& messageId) const
{
    if (!m_chat)
        return -1;
    const QList<InternalMessage>& messages = m_chat->messages();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (messages[i].id == messageId)
            return int(i);
    }
    return -1;
}

InternalMessageRow InternalMessageRowModel::rowAt(int row) const
{
    if (!m_chat)
        return {};
    InternalMessageRows::Context context;
    context.isGroup = m_chat->isGroup();
    context.flashId = m_flashId;
    QPointer<InternalChatViewModel> chat = m_chat;
    context.nameOf = [chat](const std::optional<QString>& id) { return chat ? chat->name(id) : QString(); };
    context.now = (m_clock ? *m_clock : Clock::system()).now();
    context.zone = m_zone;
    context.dayOf = [this](const InternalMessage& message) { return dayOf(message); };
    return InternalMessageRows::at(m_chat->messages(), row, context);
}

QDate InternalMessageRowModel::dayOf(const InternalMessage& message) const
{
    auto it = m_days.find(message.id);
    if (it == m_days.end() || it->at != message.createdAt)
        it = m_days.insert(message.id, {message.createdAt, message.createdAt.toTimeZone(m_zone).date()});
    return it->day;
}

QVariant InternalMessageRowModel::data(const QModelIndex& index, int role) const
{
    if (role < ShowsDayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    if (role >= MenuActionsRole)
        return menuData(index.row(), role);
    const InternalMessageRow row = rowAt(index.row());
    switch (role) {
    case ShowsDayRole: return row.showsDay;
    case DayLabelRole: return row.dayLabel;
    case KindRole: return InternalMessageRow::kindName(row.kind);
    case ShowNameRole: return row.showName;
    case HighlightedRole: return row.highlighted;
    case CreatorRole: return row.creator;
    default: return {};
    }
}

QVariant InternalMessageRowModel::menuData(int row, int role) const
{
    if (!m_chat || row >= m_chat->messages().size())
        return {};
    const InternalMessage& message = m_chat->messages()[row];
    switch (role) {
    case MenuActionsRole: return ChatBubbleRules::menu(InternalMessageRows::menuFacts(message, m_chat->myId()));
    case DeleteTitleRole: return InternalMessageRows::deleteTitle;
    case PaletteRole: return QStringList(InternalReaction::palette());
    case PaletteTitlesRole:
        return ChatBubbleRules::paletteTitles(InternalReaction::palette(), message.myReaction(m_chat->myId()));
    default: return {};
    }
}

QHash<int, QByteArray> InternalMessageRowModel::roleNames() const
{
    QHash<int, QByteArray> names = InternalMessageListModel().roleNames();
    names.insert(ShowsDayRole, "showsDay");
    names.insert(DayLabelRole, "dayLabel");
    names.insert(KindRole, "kind");
    names.insert(ShowNameRole, "showName");
    names.insert(HighlightedRole, "highlighted");
    names.insert(CreatorRole, "creator");
    names.insert(MenuActionsRole, "menuActions");
    names.insert(DeleteTitleRole, "deleteTitle");
    names.insert(PaletteRole, "reactionPalette");
    names.insert(PaletteTitlesRole, "paletteTitles");
    return names;
}

void InternalMessageRowModel::touch(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, 0),
                       {ShowsDayRole, DayLabelRole, KindRole, ShowNameRole, HighlightedRole, CreatorRole});
}

} // namespace marovelle
