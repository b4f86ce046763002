#pragma once

#include "session/session.h"

#include <QQmlEngine>

// The one session, as the QML singleton "Session" of the Marovelle module. The application owns it; QML only
// reads it.
struct SessionForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Session)
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON

public:
    static marovelle::Session* create(QQmlEngine*, QJSEngine*)
    {
        Q_ASSERT(instance);
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }

    // Set by main() before the first QML file is loaded.
    static inline marovelle::Session* instance = nullptr;
};
