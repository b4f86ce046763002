/*
 * Serves the entries to Qt views and turns each newly set list into row signals instead of a full
 * reset. data(), roleNames() and the tag lookups leave m_items alone; setItems() alone alters it,
 * wrapping each insert and removal in the begin and end calls that views depend on. An entry is
 * identified by its tag, so a tag may occur only once in a list.
 */
#include "sidebaritemmodel.h"

namespace marovelle {

int SidebarItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SidebarItemModel::data(const QModelIndex& index, int role) const
{
    // Refuses an invalid index, one with a parent and a row past the end, which keeps the at()
    // below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SidebarItem& item = m_items.at(index.row());
    switch (role) {
    case TagRole:
        return item.tag;
    case TitleRole:
    case Qt::DisplayRole:
        return item.title;
    case SystemImageRole:
        return item.systemImage;
    case BadgeRole:
        return item.badge;
    case BadgeTextRole:
        return SidebarItem::badgeText(item.badge);
    case AccessibleNameRole:
        return SidebarItem::accessibleName(item.title, item.badge);
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarItemModel::roleNames() const
{
    return {{TagRole, "tag"},
            {TitleRole, "title"},
            {SystemImageRole, "systemImage"},
            {BadgeRole, "badge"},
            {BadgeTextRole, "badgeText"},
            {AccessibleNameRole, "accessibleName"}};
}

QList<int> SidebarItemModel::tags() const
{
    QList<int> tags;
    for (const SidebarItem& item : m_items)
        tags.append(item.tag);
    return tags;
}

bool SidebarItemModel::contains(int tag) const
{
    return tags().contains(tag);
}

// With tags 1, 2, 3 held and 1, 4, 3 wanted, tag 2 is removed first, leaving 1, 3; the walk then
// keeps 1, inserts 4 at row 1 and finds 3 at row 2.
void SidebarItemModel::setItems(const QList<SidebarItem>& items)
{
    const int before = count();
    auto contains = [](const QList<SidebarItem>& list, int tag) {
        return std::any_of(list.cbegin(), list.cend(), [tag](const SidebarItem& item) { return item.tag == tag; });
    };
    // Removals first, from the end so that the rows still to look at keep their index.
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (!contains(items, m_items.at(row).tag)) {
            beginRemoveRows({}, row, row);
            m_items.removeAt(row);
            endRemoveRows();
        }
    }
    // Now m_items is an ordered subset of items: walk both, inserting what is missing and updating the rest.
    for (int row = 0; row < items.size(); ++row) {
        const SidebarItem& wanted = items.at(row);
        if (row < m_items.size() && m_items.at(row).tag == wanted.tag) {
            if (!(m_items.at(row) == wanted)) {
                m_items[row] = wanted;
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            continue;
        }
        beginInsertRows({}, row, row);
        m_items.insert(row, wanted);
        endInsertRows();
    }
    // Compared once over the whole update, so replacing one entry by another emits no
    // countChanged.
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace marovelle
