#include "calltalktimer.h"

#include "engine/engineservices.h"

void CallTalkTimer::classBegin()
{
    const EngineServices* services = EngineServices::of(this);
    if (services && services->callClock)
        setClock(*services->callClock);
}
