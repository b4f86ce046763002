#pragma once

#include "memberinfo.h"
#include "profile.h"
#include "workspace.h"

#include <QSet>
#include <QString>

namespace marovelle {

// What the signed-in user may do in one workspace. The owner holds everything; any other member holds its
// own slugs and those of its groups. Screens ask can() before showing a feature.
struct PermissionSet {
    bool all = false;       // the workspace owner: every slug allowed, granted stays empty
    QSet<QString> granted;  // the slugs of a member who is not the owner

    bool operator==(const PermissionSet&) const = default;

    // Exact, case-sensitive.
    bool can(QStringView slug) const { return all || granted.contains(slug.toString()); }

    // Missing data only narrows the result: no owner id, no matching member or a member without
    // permissions or groups all end in fewer rights, never in an error.
    static PermissionSet compute(const Workspace& workspace, const Profile& me, const QList<MemberInfo>& members);
};

} // namespace marovelle
