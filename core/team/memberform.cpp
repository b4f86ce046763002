/*
 * Edits one member's groups on top of the permissions and scope kept by the AccessForm base.
 * Saving passes the member as it was at opening together with the edited values, all copied when
 * save is called.
 */
#include "memberform.h"

#include "teamrules.h"
#include "teamviewmodel.h"

namespace marovelle {

MemberForm::MemberForm(std::shared_ptr<TeamViewModel> model, TeamMember member, Launch launch,
                       std::function<void()> done, QObject* parent)
    : AccessForm(std::move(model), std::move(launch), std::move(done), member.permissions, member.dataScope, parent),
      m_member(std::move(member))
{
    // Seeded through the same helper as the switches, so the stored and the toggled lists are
    // built by one rule.
    for (const QString& id : m_member.groupIds)
        m_groupIds = teamrules::switched(std::move(m_groupIds), id, true);
}

void MemberForm::setGroup(const QString& groupId, bool on)
{
    QStringList next = teamrules::switched(m_groupIds, groupId, on);
    if (next == m_groupIds)
        return;
    m_groupIds = std::move(next);
    Q_EMIT groupIdsChanged();
}

void MemberForm::save()
{
    run([member = m_member, groupIds = m_groupIds, permissions = permissions(),
         scope = scope()](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<bool> {
        co_return co_await model->updateMember(member, groupIds, permissions, scope);
    });
}

} // namespace marovelle
