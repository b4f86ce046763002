#pragma once

#include "foundation/recordlistmodel.h"
#include "teamgroup.h"

namespace marovelle {

// One row of the groups screen: the group with what its row shows beside it, worked out by the view model
// (the people in it and the one-line summary of its scope), so that a member or label change redraws only
// the rows it touches.
struct TeamGroupRow {
    TeamGroup group;
    int memberCount = 0;
    QString scopeText;

    bool operator==(const TeamGroupRow&) const = default;
};

// The groups screen's list, changed row by row by the team view model.
class TeamGroupListModel : public RecordListModel<TeamGroupRow> {
    Q_OBJECT
public:
    enum Role {
        GroupIdRole = Qt::UserRole + 1,
        NameRole,
        IsSystemRole,
        PermissionCountRole, // the entries of its list as received, duplicates included
        MemberCountRole,
        ScopeTextRole,
    };
    Q_ENUM(Role)

    using RecordListModel<TeamGroupRow>::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const TeamGroupRow& row) const override { return row.group.id; }
};

} // namespace marovelle
