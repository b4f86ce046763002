#pragma once

#include <QWindow>

namespace marovelle {

// Where the window stands: shown and in use, out of use but still there, or gone. The main view polls only
// while it is active; it keeps the realtime connection, and tells what it hears, until the background.
enum class ScenePhase { Active, Inactive, Background };

// A desktop window is in use while it is on screen; losing the keyboard focus to another program does not
// count, so a window beside another one keeps its lists fresh. A minimised window is out of use, but its
// program runs on and no push service reaches this desktop: it is the one left to hear what arrives and to
// tell the member, so it is inactive, not in the background. Only a hidden window is.
inline ScenePhase scenePhaseOf(QWindow::Visibility visibility)
{
    switch (visibility) {
    case QWindow::Minimized:
        return ScenePhase::Inactive;
    case QWindow::Hidden:
        return ScenePhase::Background;
    default:
        return ScenePhase::Active;
    }
}

// Whether the realtime connection and the notifications it brings last in the phase.
inline bool listensIn(ScenePhase phase)
{
    return phase != ScenePhase::Background;
}

} // namespace marovelle
