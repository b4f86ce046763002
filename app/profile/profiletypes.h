#pragma once

#include "session/profileeditor.h"

#include <QQmlEngine>

// The profile screen's editor; one per screen, given the session by the screen.
struct ProfileEditorForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ProfileEditor)
    QML_NAMED_ELEMENT(ProfileEditor)
};
