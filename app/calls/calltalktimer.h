#pragma once

#include "calls/talktimer.h"

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

// The call screen's talk timer on the call engine's clock (the one the application, or a test, gave the
// engine of this QML engine).
class CallTalkTimer : public marovelle::TalkTimer, public TakesEngineServices<CallTalkTimer> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    explicit CallTalkTimer(QObject* parent = nullptr) : TalkTimer(parent) {}

    void begin(EngineServices& services);
};
