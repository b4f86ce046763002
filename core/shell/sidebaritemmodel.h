#pragma once

#include "sidebaritem.h"

#include <QAbstractListModel>
#include <algorithm>
#include <QList>

namespace marovelle {

// The sidebar's and the tab bar's entries, in display order. A new list is applied row by row: entries that
// went are removed, new ones inserted at their place, and changed badges reported as data changes, so that
// the rows on screen keep their state.
class SidebarItemModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TagRole = Qt::UserRole + 1, TitleRole, SystemImageRole, BadgeRole, BadgeTextRole, AccessibleNameRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<SidebarItem>& items() const { return m_items; }
    // The tags of the entries, in order.
    Q_INVOKABLE QList<int> tags() const;
    Q_INVOKABLE bool contains(int tag) const;

    // Entries are matched by tag; the tags of both lists must be in the same relative order.
    void setItems(const QList<SidebarItem>& items);

Q_SIGNALS:
    void countChanged();

private:
    QList<SidebarItem> m_items;
};

} // namespace marovelle
