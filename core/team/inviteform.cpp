/*
 * Collects an address and a set of group ids, then sends them through the view model as one
 * launched piece of work. The busy flag spans that work: it blocks a second invitation and feeds
 * canInvite. The work holds copies of all it needs, so edits made meanwhile don't change what is
 * sent.
 */
#include "inviteform.h"

#include "foundation/worklauncher.h"
#include "teamrules.h"
#include "teamviewmodel.h"

namespace marovelle {

InviteForm::InviteForm(std::shared_ptr<TeamViewModel> model, Launch launch, Done done, QObject* parent)
    : QObject(parent), m_model(std::move(model)), m_launch(std::move(launch)), m_done(std::move(done))
{
}

void InviteForm::setEmail(const QString& email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
    // canInvite is computed from the address, so its signal has to follow each change here.
    Q_EMIT canInviteChanged();
}

bool InviteForm::canInvite() const
{
    return !m_busy && teamrules::validEmail(m_email);
}

void InviteForm::setGroup(const QString& groupId, bool on)
{
    QStringList next = teamrules::switched(m_groupIds, groupId, on);
    if (next == m_groupIds)
        return;
    m_groupIds = std::move(next);
    Q_EMIT groupIdsChanged();
}

void InviteForm::invite()
{
    if (m_busy)
        return;
    setBusy(true);
    // The work may outlast the form, so it captures no bare this; only the guarded idle callback
    // touches the form.
    m_launch([model = m_model, email = m_email, groupIds = m_groupIds, done = m_done,
              idle = whileAlive(this, [this] { setBusy(false); })]() -> QCoro::Task<> {
        const bool sent = co_await model->invite(email, groupIds);
        if (sent && done)
            done(model->lastInviteUrl());
        // Runs after a refusal too, so that the user can try again.
        idle();
    });
}

void InviteForm::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    Q_EMIT canInviteChanged();
}

} // namespace marovelle
