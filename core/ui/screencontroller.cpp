/*
 * Turns a window's visibility into a screen phase, restarts the screen's loop only when that phase
 * changes, and picks the hub, clock and cache from the given services or their fallbacks.
 */
#include "screencontroller.h"

#include "foundation/clock.h"
#include "foundation/filelistcache.h"
#include "realtime/offlinerealtimehub.h"

namespace marovelle {

ScreenController::ScreenController(QObject* parent)
    : QObject(parent), m_offlineHub(std::make_unique<OfflineRealtimeHub>(Clock::system()))
{
}

// Defined here, where OfflineRealtimeHub is a complete type: the unique_ptr cannot delete the
// header's forward declaration.
ScreenController::~ScreenController() = default;

void ScreenController::setWindowVisibility(QWindow::Visibility visibility)
{
    if (m_visibility == visibility)
        return;
    m_visibility = visibility;
    Q_EMIT windowVisibilityChanged();
    // Going from windowed to maximised is announced, but both mean Active, so the loop runs on
    // undisturbed.
    setScenePhase(scenePhaseOf(visibility));
}

void ScreenController::setScenePhase(ScenePhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    restartLoop();
}

void ScreenController::setMainViewServices(MainViewServices services)
{
    m_services = services;
    // Comes after the services are stored, because clock() reads them.
    m_offlineHub = std::make_unique<OfflineRealtimeHub>(clock());
}

RealtimeHubControl* ScreenController::hub() const
{
    return m_services.realtime ? m_services.realtime : m_offlineHub.get();
}

Clock& ScreenController::clock() const
{
    return m_services.clock ? *m_services.clock : Clock::system();
}

ListCache* ScreenController::cache() const
{
    return m_services.cache ? m_services.cache : &FileListCache::shared();
}

} // namespace marovelle
