#pragma once

#include "team/accessform.h"
#include "team/groupform.h"
#include "team/inviteform.h"
#include "team/memberform.h"
#include "team/permissiondef.h"
#include "team/teamgroup.h"
#include "team/teamgrouplistmodel.h"
#include "team/teammemberlistmodel.h"
#include "team/teamcontroller.h"
#include "team/teamviewmodel.h"

#include <QQmlEngine>

// A team screen's controller (members or groups), one per screen, given the session by the screen.
struct TeamControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::TeamController)
    QML_NAMED_ELEMENT(TeamController)
};

// What the team screens are handed by their TeamController; made in C++ only.
struct TeamViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::TeamViewModel)
    QML_NAMED_ELEMENT(TeamViewModel)
    QML_UNCREATABLE("A team screen gets its view model from the session")
};

struct TeamMemberListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::TeamMemberListModel)
    QML_NAMED_ELEMENT(TeamMemberListModel)
    QML_UNCREATABLE("The team view model owns its lists")
};

struct TeamGroupListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::TeamGroupListModel)
    QML_NAMED_ELEMENT(TeamGroupListModel)
    QML_UNCREATABLE("The team view model owns its lists")
};

struct AccessFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::AccessForm)
    QML_NAMED_ELEMENT(AccessForm)
    QML_UNCREATABLE("A team screen makes its forms")
};

struct InviteFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InviteForm)
    QML_NAMED_ELEMENT(InviteForm)
    QML_UNCREATABLE("A team screen makes its forms")
};

struct MemberFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::MemberForm)
    QML_NAMED_ELEMENT(MemberForm)
    QML_UNCREATABLE("A team screen makes its forms")
};

struct GroupFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::GroupForm)
    QML_NAMED_ELEMENT(GroupForm)
    QML_UNCREATABLE("A team screen makes its forms")
};

// The records the sheets' switches read: a group, and the permission catalog by section.
struct TeamGroupForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::TeamGroup)
    QML_VALUE_TYPE(teamGroup)
};

struct PermissionSectionForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PermissionSection)
    QML_VALUE_TYPE(permissionSection)
};

struct PermissionDefForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PermissionDef)
    QML_VALUE_TYPE(permissionDef)
};
