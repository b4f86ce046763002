#pragma once

#include "engine/engineservices.h"
#include "session/session.h"

#include <QQmlEngine>

// The one session, as the QML singleton "Session" of the Marovelle module. The application owns it and hands
// it over through the engine's services; QML only reads it.
struct SessionForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Session)
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON

public:
    static marovelle::Session* create(QQmlEngine* engine, QJSEngine*)
    {
        marovelle::Session* session = EngineServices::of(engine).session;
        Q_ASSERT(session);
        QJSEngine::setObjectOwnership(session, QJSEngine::CppOwnership);
        return session;
    }
};

// The session's type and its phases by name ("AppSession.SignedIn") for the screens that are given a session:
// a test hands each screen a session of its own, and reading an enumeration must not make QML create the
// application's singleton. qmllint knows a class by one of its registrations only, the last by the name of
// the registering struct: this one must sort after SessionForeign, and no third may be added.
struct SessionPropertyTypeForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Session)
    QML_NAMED_ELEMENT(AppSession)
    QML_UNCREATABLE("The application owns the one session")
};

// Parts of the session that screens read through it (Session.pushRouter, Session.capabilities, Session.profile).
struct PushRouterForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PushRouter)
    QML_NAMED_ELEMENT(PushRouter)
    QML_UNCREATABLE("The session owns its push router")
};

struct CapabilityFlagsForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CapabilityFlags)
    QML_NAMED_ELEMENT(CapabilityFlags)
    QML_UNCREATABLE("The session owns its capability flags")
};

struct SessionProfileForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::SessionProfile)
    QML_NAMED_ELEMENT(SessionProfile)
    QML_UNCREATABLE("The session owns its profile")
};

// The session's base, as the features' controllers take it: known to QML so that a screen may hand the session
// to a controller's `session` property (qmllint checks that it is a QObject).
struct WorkspaceContextForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::WorkspaceContext)
    QML_ANONYMOUS
};

// A workspace of the session's list (Session.workspaceList) as the pickers read it.
struct WorkspaceForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Workspace)
    QML_VALUE_TYPE(workspace)
};
