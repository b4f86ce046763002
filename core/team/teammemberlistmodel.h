#pragma once

#include "foundation/recordlistmodel.h"
#include "teammember.h"

#include <optional>

namespace marovelle {

// The members and pending invitations of the team view model, changed row by row. The owner rule (the
// member's account id equals the workspace's owner id, both present) is the model's, fixed for its life.
class TeamMemberListModel : public RecordListModel<TeamMember> {
    Q_OBJECT
public:
    enum Role {
        MemberIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        EmailRole,
        PhotoUrlRole,  // "" without an account picture
        GroupNamesRole,
        IsInvitedRole,
        IsOwnerRole,
    };
    Q_ENUM(Role)

    explicit TeamMemberListModel(std::optional<QString> ownerId, QObject* parent = nullptr);

    bool isOwner(const TeamMember& member) const
    {
        return member.userId && m_ownerId && *member.userId == *m_ownerId;
    }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const TeamMember& row) const override { return row.id; }

private:
    std::optional<QString> m_ownerId;
};

} // namespace marovelle
