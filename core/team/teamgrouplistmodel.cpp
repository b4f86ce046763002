/*
 * Serves the rows of the groups screen to QML: roleNames() names the roles and data() answers them
 * from the row as it was prepared, working nothing out itself.
 */
#include "teamgrouplistmodel.h"

namespace marovelle {

QVariant TeamGroupListModel::data(const QModelIndex& index, int role) const
{
    // at() needs a position inside the list, so an index past the end gets an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TeamGroupRow& row = rows().at(index.row());
    switch (role) {
    case GroupIdRole: return row.group.id;
    case Qt::DisplayRole:
    case NameRole: return row.group.name;
    case IsSystemRole: return row.group.isSystem;
    case PermissionCountRole: return int(row.group.permissions.size());
    case MemberCountRole: return row.memberCount;
    case ScopeTextRole: return row.scopeText;
    default: return {};
    }
}

QHash<int, QByteArray> TeamGroupListModel::roleNames() const
{
    // Qt::DisplayRole has no name here, so QML reads the group's name only as "name".
    return {{GroupIdRole, "groupId"},
            {NameRole, "name"},
            {IsSystemRole, "isSystem"},
            {PermissionCountRole, "permissionCount"},
            {MemberCountRole, "memberCount"},
            {ScopeTextRole, "scopeText"}};
}

} // namespace marovelle
