/*
 * Holds the edited permissions and data scope and runs the save. Each setter computes the next
 * value, leaves without a signal when nothing changed, and otherwise stores it and notifies the
 * switches. run() hands the change to the launcher and uses m_busy to let one save through at a
 * time.
 */
#include "accessform.h"

#include "foundation/worklauncher.h"
#include "teamrules.h"
#include "teamviewmodel.h"

namespace marovelle {

AccessForm::AccessForm(std::shared_ptr<TeamViewModel> model, Launch launch, std::function<void()> done,
                       QStringList permissions, DataScope scope, QObject* parent)
    : QObject(parent), m_model(std::move(model)), m_launch(std::move(launch)), m_done(std::move(done)),
      m_scope(std::move(scope))
{
    // A set: duplicates collapse.
    for (const QString& slug : permissions)
        m_permissions = teamrules::switched(std::move(m_permissions), slug, true);
}

void AccessForm::setPermission(const QString& slug, bool on)
{
    QStringList next = teamrules::switched(m_permissions, slug, on);
    if (next == m_permissions)
        return;
    m_permissions = std::move(next);
    Q_EMIT permissionsChanged();
}

void AccessForm::setAllCustomers(bool on)
{
    if (m_scope.allCustomers == on)
        return;
    m_scope.allCustomers = on;
    Q_EMIT scopeChanged();
}

void AccessForm::setLabel(const QString& labelId, bool on)
{
    DataScope next = teamrules::withLabel(m_scope, labelId, on);
    if (next == m_scope)
        return;
    m_scope = std::move(next);
    Q_EMIT scopeChanged();
}

// A call during a save is dropped, not queued. The work holds its own copies of the model and
// `done`, so it does not need the form; `idle` does nothing once the form is gone.
void AccessForm::run(std::function<QCoro::Task<bool>(std::shared_ptr<TeamViewModel>)> change)
{
    if (m_busy)
        return;
    setBusy(true);
    m_launch([model = m_model, change = std::move(change), done = m_done,
              idle = whileAlive(this, [this] { setBusy(false); })]() -> QCoro::Task<> {
        const bool saved = co_await change(model);
        if (saved && done)
            done();
        idle();
    });
}

void AccessForm::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

} // namespace marovelle
