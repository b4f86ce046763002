#pragma once

#include "teamviewmodel.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The invite sheet's form: the address as typed and the groups switched on. "Mời" waits for an address of
// the right shape; the view model normalises it. A success hands the invitation's link (or none) to the host.
class InviteForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QStringList groupIds READ groupIds NOTIFY groupIdsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY canInviteChanged)
    Q_PROPERTY(marovelle::TeamViewModel* model READ modelObject CONSTANT)

public:
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;
    using Done = std::function<void(std::optional<QString> link)>;

    InviteForm(std::shared_ptr<TeamViewModel> model, Launch launch, Done done, QObject* parent = nullptr);

    const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    const QStringList& groupIds() const { return m_groupIds; }
    bool busy() const { return m_busy; }
    bool canInvite() const;
    TeamViewModel* modelObject() const { return m_model.get(); }

    Q_INVOKABLE void setGroup(const QString& groupId, bool on);
    Q_INVOKABLE void invite();

Q_SIGNALS:
    void emailChanged();
    void groupIdsChanged();
    void busyChanged();
    void canInviteChanged();

private:
    void setBusy(bool busy);

    std::shared_ptr<TeamViewModel> m_model;
    Launch m_launch;
    Done m_done;
    QString m_email;
    QStringList m_groupIds;
    bool m_busy = false;
};

} // namespace marovelle
