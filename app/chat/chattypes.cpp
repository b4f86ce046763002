/*
 * Connects a chat controller made by QML to its engine's services.
 */
#include "chattypes.h"

void QmlChatController::begin(EngineServices& services)
{
    setServices(services.mainView, services.push);
    // Held until complete(), so that QML's property assignments come before the start.
    holdStart(true);
}
