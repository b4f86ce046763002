#pragma once

#include "ui/mainviewservices.h"
#include "ui/scenephase.h"

#include <QObject>
#include <QWindow>

#include <memory>

namespace marovelle {

class Clock;
class OfflineRealtimeHub;
class RealtimeHubControl;

// The base of a screen's controller that keeps its screen fresh with a loop of its own (a chat, the inbox):
// the window's visibility as QML hands it, the scene phase it means, and the main view's services with the
// realtime hub whose sleeps pace the loop (the main view's, else one that never connects, so the loop falls
// back to its short period). A change of phase starts the screen's loop again through restartLoop(); the loop
// itself, its key and what it refreshes are the screen's.
class ScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QWindow::Visibility windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY
                   windowVisibilityChanged)

public:
    ~ScreenController() override;

    QWindow::Visibility windowVisibility() const { return m_visibility; }
    void setWindowVisibility(QWindow::Visibility visibility);
    ScenePhase scenePhase() const { return m_phase; }
    void setScenePhase(ScenePhase phase);

Q_SIGNALS:
    void windowVisibilityChanged();

protected:
    explicit ScreenController(QObject* parent = nullptr);

    // Starts the screen's loop again for the phase now (or stops it, when the screen is not ready).
    virtual void restartLoop() = 0;

    // Meant for before the screen starts: the hub that never connects is made over the clock given here.
    void setMainViewServices(MainViewServices services);
    const MainViewServices& services() const { return m_services; }
    RealtimeHubControl* hub() const;
    // The services' clock, else the system's.
    Clock& clock() const;
    // The services' list cache, else the shared file cache.
    ListCache* cache() const;

private:
    MainViewServices m_services;
    std::unique_ptr<OfflineRealtimeHub> m_offlineHub;
    QWindow::Visibility m_visibility = QWindow::Windowed;
    ScenePhase m_phase = ScenePhase::Active;
};

} // namespace marovelle
