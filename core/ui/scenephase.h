#pragma once

#include <QWindow>

namespace marovelle {

// Where the window stands: shown and in use, shown but not in use, or out of sight. The main view polls and
// keeps the realtime connection only while it is active.
enum class ScenePhase { Active, Inactive, Background };

// A desktop window is in use while it is on screen: a minimised or hidden window is out of sight. Losing the
// keyboard focus to another program does not count, so a window beside another one keeps its lists fresh.
inline ScenePhase scenePhaseOf(QWindow::Visibility visibility)
{
    switch (visibility) {
    case QWindow::Hidden:
    case QWindow::Minimized:
        return ScenePhase::Background;
    default:
        return ScenePhase::Active;
    }
}

} // namespace marovelle
