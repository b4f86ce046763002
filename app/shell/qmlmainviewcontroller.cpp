/*
 * Hands the engine's main view services to a controller that QML is creating.
 */
#include "qmlmainviewcontroller.h"

#include "engine/engineservices.h"

void QmlMainViewController::classBegin()
{
    if (const EngineServices* services = EngineServices::of(this))
        setServices(services->mainView);
}
