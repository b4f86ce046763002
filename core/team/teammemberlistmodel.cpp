/*
 * Serves members and pending invitations to QML, row by row. data() reads the record itself and
 * leaves the name fallback and the invited test to TeamMember and the owner test to isOwner().
 */
#include "teammemberlistmodel.h"

namespace marovelle {

TeamMemberListModel::TeamMemberListModel(std::optional<QString> ownerId, QObject* parent)
    : RecordListModel<TeamMember>(parent), m_ownerId(std::move(ownerId))
{
}

QVariant TeamMemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TeamMember& member = rows().at(index.row());
    switch (role) {
    case MemberIdRole: return member.id;
    case Qt::DisplayRole:
    case DisplayNameRole: return member.displayName();
    case EmailRole: return member.email;
    // Both a missing account and an account without a picture give an empty string, not an invalid
    // QVariant.
    case PhotoUrlRole: return member.user ? member.user->photoUrl.value_or(QString()) : QString();
    case GroupNamesRole: {
        // Names come from the full group records, so an id in groupIds without a record in groups
        // adds no name.
        QStringList names;
        for (const TeamGroup& group : member.groups)
            names.append(group.name);
        return names;
    }
    case IsInvitedRole: return member.isInvited();
    case IsOwnerRole: return isOwner(member);
    default: return {};
    }
}

QHash<int, QByteArray> TeamMemberListModel::roleNames() const
{
    return {{MemberIdRole, "memberId"},   {DisplayNameRole, "displayName"}, {EmailRole, "email"},
            {PhotoUrlRole, "photoUrl"},   {GroupNamesRole, "groupNames"},   {IsInvitedRole, "isInvited"},
            {IsOwnerRole, "isOwner"}};
}

} // namespace marovelle
