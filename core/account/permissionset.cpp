/*
 * Turns a workspace, a profile and a member list into the slugs can() tests. The owner check comes
 * first, so an owner absent from the list still gets everything.
 */
#include "permissionset.h"

namespace marovelle {

PermissionSet PermissionSet::compute(const Workspace& workspace, const Profile& me, const QList<MemberInfo>& members)
{
    if (workspace.ownerId && *workspace.ownerId == me.id)
        return PermissionSet{true, {}};

    for (const MemberInfo& member : members) {
        // An entry without a user or an id is skipped, even when me.id is empty.
        if (!member.user || !member.user->id || *member.user->id != me.id)
            continue;
        // The first entry of the user decides; a duplicate later in the list is ignored.
        PermissionSet result;
        for (const QString& slug : member.permissions.value_or(QList<QString>{}))
            result.granted.insert(slug);
        // Group slugs join the direct ones in one set, so a slug granted twice counts once.
        for (const MemberInfo::Group& group : member.groups.value_or(QList<MemberInfo::Group>{})) {
            for (const QString& slug : group.permissions.value_or(QList<QString>{}))
                result.granted.insert(slug);
        }
        return result;
    }
    return PermissionSet{};
}

} // namespace marovelle
