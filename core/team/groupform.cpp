/*
 * Edits a group's name and hands it, with the permissions and scope kept by the AccessForm base,
 * to the view model's saveGroup. The group given at construction decides between creating,
 * updating and read-only.
 */
#include "groupform.h"

#include "teamviewmodel.h"

namespace marovelle {

GroupForm::GroupForm(std::shared_ptr<TeamViewModel> model, std::optional<TeamGroup> group, Launch launch,
                     std::function<void()> done, QObject* parent)
    : AccessForm(std::move(model), std::move(launch), std::move(done), group ? group->permissions : QStringList(),
                 group ? group->dataScope : DataScope(), parent),
      m_group(std::move(group)), m_name(m_group ? m_group->name : QString())
{
}

void GroupForm::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void GroupForm::save()
{
    if (readOnly())
        return;
    // Stays unset for a new group, which makes saveGroup create one.
    std::optional<QString> id;
    if (m_group)
        id = m_group->id;
    run([id, name = m_name, permissions = permissions(),
         scope = scope()](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<bool> {
        co_return co_await model->saveGroup(id, name, permissions, scope);
    });
}

} // namespace marovelle
