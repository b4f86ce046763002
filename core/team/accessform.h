#pragma once

#include "datascope.h"

#include "teamviewmodel.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace marovelle {

// What the member and group editors share: the permission slugs switched on, the customer data scope (the
// customer ids carried unchanged), and the save in flight. The switches show these values and write through
// the setters; nothing is remembered by a switch. The save runs through the launcher, so it ends even after
// the form closed, and its success reaches the host through `done` (not through the form, which may be gone).
class AccessForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList permissions READ permissions NOTIFY permissionsChanged)
    Q_PROPERTY(bool allCustomers READ allCustomers NOTIFY scopeChanged)
    Q_PROPERTY(QStringList labelIds READ labelIds NOTIFY scopeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(marovelle::TeamViewModel* model READ modelObject CONSTANT)

public:
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;

    AccessForm(std::shared_ptr<TeamViewModel> model, Launch launch, std::function<void()> done,
               QStringList permissions, DataScope scope, QObject* parent = nullptr);

    const QStringList& permissions() const { return m_permissions; }
    const DataScope& scope() const { return m_scope; }
    bool allCustomers() const { return m_scope.allCustomers; }
    const QStringList& labelIds() const { return m_scope.labelIds; }
    bool busy() const { return m_busy; }
    TeamViewModel* modelObject() const { return m_model.get(); }

    Q_INVOKABLE void setPermission(const QString& slug, bool on);
    // Hides the label switches without forgetting the chosen labels.
    Q_INVOKABLE void setAllCustomers(bool on);
    Q_INVOKABLE void setLabel(const QString& labelId, bool on);

Q_SIGNALS:
    void permissionsChanged();
    void scopeChanged();
    void busyChanged();

protected:
    // Runs the view model's change; `done` only on true; busy until it ends.
    void run(std::function<QCoro::Task<bool>(std::shared_ptr<TeamViewModel>)> change);

    std::shared_ptr<TeamViewModel> m_model;

private:
    void setBusy(bool busy);

    Launch m_launch;
    std::function<void()> m_done;
    QStringList m_permissions;
    DataScope m_scope;
    bool m_busy = false;
};

} // namespace marovelle
