#pragma once

#include "foundation/cancellation.h"
#include "push/pushcoordinator.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace marovelle {

class PlatformPushCoordinator;

// The notifications screen's copy of the push permission: read from the coordinator when the screen shows
// and again after every change of the window's state (the user may have changed it outside the app), and
// the "enable" flow that asks only while the user has not decided. Until the first read answers it shows
// the not-enabled state.
class PushStatusReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* coordinator READ coordinatorObject WRITE setCoordinatorObject NOTIFY coordinatorChanged)
    Q_PROPERTY(QWindow::Visibility windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY
                   windowVisibilityChanged)
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
    // "enabled" (authorized, provisional, ephemeral), "off" (denied) or "notEnabled" (anything else).
    Q_PROPERTY(QString display READ display NOTIFY statusChanged)
    // Why notifications cannot be enabled on this machine, when the status is "off" and the platform knows.
    Q_PROPERTY(QString reason READ reason NOTIFY statusChanged)
    // Whether the member may turn notifications off here (the platform has no settings for them), and
    // whether "off" is what the member chose here.
    Q_PROPERTY(bool canTurnOff READ canTurnOff NOTIFY statusChanged)
    Q_PROPERTY(bool turnedOff READ turnedOff NOTIFY statusChanged)

public:
    explicit PushStatusReader(QObject* parent = nullptr);
    ~PushStatusReader() override;

    QObject* coordinatorObject() const;
    void setCoordinatorObject(QObject* coordinator);
    QWindow::Visibility windowVisibility() const { return m_visibility; }
    void setWindowVisibility(QWindow::Visibility visibility);
    int statusValue() const { return int(m_status); }
    QString display() const;
    QString reason() const { return m_reason; }
    bool canTurnOff() const { return m_canTurnOff; }
    bool turnedOff() const { return m_turnedOff; }
    static QString displayOf(PushAuthorization status);

    // Reads the status again.
    Q_INVOKABLE void refresh();
    // Asks for permission when not determined, registers when allowed, then reads the status again. Runs
    // in the coordinator's own work, so it ends even when the screen goes away.
    Q_INVOKABLE void enable();
    // Turns notifications off on this device, or on again (asking anew), then reads the status again.
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void turnOn();

Q_SIGNALS:
    void coordinatorChanged();
    void windowVisibilityChanged();
    void statusChanged();

private:
    QCoro::Task<> read();
    void setStatus(PushAuthorization status, QString reason, bool canTurnOff, bool turnedOff);

    QPointer<PlatformPushCoordinator> m_coordinator;
    QWindow::Visibility m_visibility = QWindow::Windowed;
    PushAuthorization m_status = PushAuthorization::NotDetermined;
    QString m_reason;
    bool m_canTurnOff = false;
    bool m_turnedOff = false;
    CancelScope m_reads;  // cancelled with the screen
    CancelScope m_enable; // the flow's last read still lands while the screen lives
};

} // namespace marovelle
