#pragma once

#include "engine/engineservices.h"
#include "push/platformpushcoordinator.h"
#include "push/pushstatusreader.h"

#include <QQmlEngine>

// The process's push coordinator as the QML singleton "PushCoordinator": the chat screen sets the
// conversation on screen, the primer and the notifications screen ask for permission or postpone the primer.
// The application owns it and hands it over through the engine's services.
struct PushCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PlatformPushCoordinator)
    QML_NAMED_ELEMENT(PushCoordinator)
    QML_SINGLETON

public:
    static marovelle::PlatformPushCoordinator* create(QQmlEngine* engine, QJSEngine*)
    {
        marovelle::PlatformPushCoordinator* push = EngineServices::of(engine).push;
        Q_ASSERT(push);
        QJSEngine::setObjectOwnership(push, QJSEngine::CppOwnership);
        return push;
    }
};

// The notifications screen's reading of the push permission.
struct PushStatusReaderForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PushStatusReader)
    QML_NAMED_ELEMENT(PushStatusReader)
};
