#pragma once

#include "accessform.h"
#include "teamgroup.h"

#include <optional>

namespace marovelle {

// The group editor's form: a new group, an existing one seeded from its stored values, or the system group
// shown read-only (nothing can be sent). The name goes as typed; the view model trims it and refuses a blank one.
class GroupForm : public AccessForm {
    Q_OBJECT
    // The shared part (permissions, scope, busy, the view model) under its own type, which QML's tooling
    // reads without following the base class.
    Q_PROPERTY(marovelle::AccessForm* access READ access CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY busyChanged)

public:
    AccessForm* access() { return this; }
    GroupForm(std::shared_ptr<TeamViewModel> model, std::optional<TeamGroup> group, Launch launch,
              std::function<void()> done, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    bool isNew() const { return !m_group.has_value(); }
    bool readOnly() const { return m_group && m_group->isSystem; }
    bool canSave() const { return !busy() && !readOnly(); }

    Q_INVOKABLE void save();

Q_SIGNALS:
    void nameChanged();

private:
    std::optional<TeamGroup> m_group;
    QString m_name;
};

} // namespace marovelle
