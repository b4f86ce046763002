#pragma once

#include "accessform.h"
#include "teammember.h"

namespace marovelle {

// The member editor's form, seeded from one member: the groups, the extra permissions and the data scope,
// sent together on "Lưu". Group ids, slugs and customer ids that no switch shows go back unchanged.
class MemberForm : public AccessForm {
    Q_OBJECT
    // The shared part (permissions, scope, busy, the view model) under its own type, which QML's tooling
    // reads without following the base class.
    Q_PROPERTY(marovelle::AccessForm* access READ access CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QStringList groupIds READ groupIds NOTIFY groupIdsChanged)

public:
    AccessForm* access() { return this; }
    MemberForm(std::shared_ptr<TeamViewModel> model, TeamMember member, Launch launch, std::function<void()> done,
               QObject* parent = nullptr);

    QString displayName() const { return m_member.displayName(); }
    QString email() const { return m_member.email; }
    const QStringList& groupIds() const { return m_groupIds; }

    Q_INVOKABLE void setGroup(const QString& groupId, bool on);
    Q_INVOKABLE void save();

Q_SIGNALS:
    void groupIdsChanged();

private:
    TeamMember m_member;
    QStringList m_groupIds;
};

} // namespace marovelle
