#pragma once

#include "engineservices.h"

#include <QQmlParserStatus>

// The one way a type that QML makes takes its services from the engine that made it. `Self` derives from this
// (and says Q_INTERFACES(QQmlParserStatus)) and defines either hook it needs:
//  - begin(services), before QML assigns any of its properties (a controller that must not start work with half
//    of its properties set holds its start here);
//  - complete(services), once QML has assigned them all.
// A hook runs only when an engine made the object (a test may make it in C++ and hand it its services itself).
template <typename Self>
class TakesEngineServices : public QQmlParserStatus {
public:
    void classBegin() override
    {
        if (EngineServices* services = EngineServices::of(self()))
            self()->begin(*services);
    }
    void componentComplete() override
    {
        if (EngineServices* services = EngineServices::of(self()))
            self()->complete(*services);
    }

    // What a type does not define does nothing.
    void begin(EngineServices&) {}
    void complete(EngineServices&) {}

private:
    Self* self() { return static_cast<Self*>(this); }
};
