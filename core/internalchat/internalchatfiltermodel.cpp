/*
 * Narrows the chat list to the rows matching a search text and adds ready-to-show values to each
 * row. setList installs the source, setSearch runs the filter again, and data() answers the added
 * roles from the source's own row structs, leaving the other roles to the base proxy. m_list and
 * the proxy's source model must therefore be the same list.
 */
#include "internalchatfiltermodel.h"

#include "internalchatlistrules.h"
#include "formatting/format.h"
#include "foundation/clock.h"

namespace marovelle {

InternalChatFilterModel::InternalChatFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // These are the proxy's own signals, so the count follows the filtered rows, not the source's.
    connect(this, &QAbstractItemModel::rowsInserted, this, &InternalChatFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &InternalChatFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &InternalChatFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &InternalChatFilterModel::countChanged);
}

void InternalChatFilterModel::setList(InternalChatListModel* list)
{
    // Set before the source model, because filtering and role names read m_list as soon as the
    // source changes.
    m_list = list;
    setSourceModel(list);
    Q_EMIT countChanged();
}

void InternalChatFilterModel::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    invalidateRowsFilter();
    Q_EMIT searchChanged();
    Q_EMIT countChanged();
}

bool InternalChatFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_list || sourceRow < 0 || sourceRow >= m_list->rows().size())
        return false;
    return InternalChatListRules::matches(m_list->rows()[sourceRow], m_search);
}

QVariant InternalChatFilterModel::data(const QModelIndex& index, int role) const
{
    // The added roles are numbered from PreviewRole up; anything below belongs to the source list.
    if (role < PreviewRole || !m_list || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    // The index counts filtered rows: when the search hides source row 0, proxy row 0 maps to
    // source row 1.
    const int row = mapToSource(index).row();
    if (row < 0 || row >= m_list->rows().size())
        return {};
    const InternalChatSummary& chat = m_list->rows()[row];
    switch (role) {
    case PreviewRole: return InternalChatListRules::preview(chat);
    case BadgeTextRole: return InternalChatListRules::badgeText(chat.unread());
    case EmphasisedRole: return InternalChatListRules::isEmphasised(chat);
    case TimeTextRole: return Format::shortTime(chat.lastMessageAt, (m_clock ? *m_clock : Clock::system()).now());
    default: return {};
    }
}

QHash<int, QByteArray> InternalChatFilterModel::roleNames() const
{
    // Before a list is set, a temporary model supplies the same base names.
    QHash<int, QByteArray> names = m_list ? m_list->roleNames() : InternalChatListModel().roleNames();
    names.insert(PreviewRole, "preview");
    names.insert(BadgeTextRole, "badgeText");
    names.insert(EmphasisedRole, "emphasised");
    names.insert(TimeTextRole, "timeText");
    return names;
}

} // namespace marovelle
