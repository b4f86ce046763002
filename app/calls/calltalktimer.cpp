/*
 * Puts the talk timer on the services' call clock; without one, its clock is left as it was.
 */
#include "calltalktimer.h"

void CallTalkTimer::begin(EngineServices& services)
{
    if (services.callClock)
        setClock(*services.callClock);
}
