#pragma once

#include "session/session.h"

#include <QQmlEngine>

// The session's phases by name ("SessionPhase.SignedIn") for the screens that are given a session, without
// making QML create the application's session singleton just to read an enumeration.
struct SessionPhaseForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Session)
    QML_NAMED_ELEMENT(SessionPhase)
    QML_UNCREATABLE("The application owns the one session")
};
