/*
 * Keeps a screen's copy of the push permission in step with the coordinator. A new coordinator, a
 * change of window visibility and the enable, turn-off and turn-on actions lead to read(), which
 * waits for the status and passes it to setStatus(), where statusChanged() is emitted. The
 * coordinator is held by QPointer, so it may disappear during a wait.
 */
#include "pushstatusreader.h"

#include "push/platformpushcoordinator.h"

using namespace Qt::StringLiterals;

namespace marovelle {

PushStatusReader::PushStatusReader(QObject* parent) : QObject(parent) {}

PushStatusReader::~PushStatusReader()
{
    // Both flows use `this` after their waits, so they are cancelled before the members go.
    m_enable.cancel();
    m_reads.cancel();
}

QObject* PushStatusReader::coordinatorObject() const
{
    return m_coordinator.data();
}

void PushStatusReader::setCoordinatorObject(QObject* coordinator)
{
    // An object of another type casts to null and counts as no coordinator; refresh() then returns
    // early and the last status read stays on show.
    auto* typed = qobject_cast<PlatformPushCoordinator*>(coordinator);
    if (m_coordinator == typed)
        return;
    m_coordinator = typed;
    Q_EMIT coordinatorChanged();
    refresh();
}

void PushStatusReader::setWindowVisibility(QWindow::Visibility visibility)
{
    // The member starts as Windowed, so a first report of Windowed starts no read; going to
    // Minimized and back starts two.
    if (m_visibility == visibility)
        return;
    m_visibility = visibility;
    Q_EMIT windowVisibilityChanged();
    refresh();
}

QString PushStatusReader::displayOf(PushAuthorization status)
{
    switch (status) {
    case PushAuthorization::Authorized:
    case PushAuthorization::Provisional:
    case PushAuthorization::Ephemeral:
        return u"enabled"_s;
    case PushAuthorization::Denied:
        return u"off"_s;
    default:
        return u"notEnabled"_s;
    }
}

QString PushStatusReader::display() const
{
    return displayOf(m_status);
}

void PushStatusReader::refresh()
{
    if (!m_coordinator)
        return;
    m_reads.launch([this]() { return read(); });
}

void PushStatusReader::enable()
{
    if (!m_coordinator)
        return;
    // The pointer is captured as a QPointer copy and tested again inside, as the coordinator may
    // be gone by the time the body runs.
    m_enable.launch([this, coordinator = m_coordinator]() -> QCoro::Task<> {
        if (!coordinator)
            co_return;
        co_await coordinator->requestPermissionAndRegister();
        co_await read();
    });
}

void PushStatusReader::turnOff()
{
    if (!m_coordinator || !m_coordinator->canTurnOff())
        return;
    m_coordinator->turnOff();
    refresh();
}

void PushStatusReader::turnOn()
{
    if (!m_coordinator)
        return;
    m_enable.launch([this, coordinator = m_coordinator]() -> QCoro::Task<> {
        if (!coordinator)
            co_return;
        co_await coordinator->turnOnAndRegister();
        co_await read();
    });
}

QCoro::Task<> PushStatusReader::read()
{
    QPointer<PlatformPushCoordinator> coordinator = m_coordinator;
    if (!coordinator)
        co_return;
    const PushAuthorization status = co_await coordinator->authorizationStatus();
    if (!coordinator)
        co_return;
    // The reason is asked for after the status because authorizationStatus() is what finds it out,
    // and it is kept just for Denied, so a later Authorized clears the old text.
    setStatus(status, status == PushAuthorization::Denied ? coordinator->unavailableReason() : QString(),
              coordinator->canTurnOff(), coordinator->turnedOff());
}

void PushStatusReader::setStatus(PushAuthorization status, QString reason, bool canTurnOff, bool turnedOff)
{
    // The four values share one signal, so they are compared and stored together before it is
    // emitted; a slot never sees a new status beside an old reason.
    if (m_status == status && m_reason == reason && m_canTurnOff == canTurnOff && m_turnedOff == turnedOff)
        return;
    m_status = status;
    m_reason = std::move(reason);
    m_canTurnOff = canTurnOff;
    m_turnedOff = turnedOff;
    Q_EMIT statusChanged();
}

} // namespace marovelle
