#include "chattypes.h"

#include "engine/engineservices.h"

void QmlChatController::classBegin()
{
    if (const EngineServices* services = EngineServices::of(this))
        setServices(services->mainView, services->push);
    holdStart(true);
}
