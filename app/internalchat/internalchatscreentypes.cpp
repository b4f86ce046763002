/*
 * Gives both controllers their engine's main view services in classBegin(), before QML assigns any
 * of their properties.
 */
#include "internalchatscreentypes.h"

#include "engine/engineservices.h"

void QmlInternalChatsController::classBegin()
{
    if (const EngineServices* services = EngineServices::of(this))
        setServices(services->mainView);
}

void QmlInternalChatController::classBegin()
{
    if (const EngineServices* services = EngineServices::of(this))
        setServices(services->mainView);
    // Held with or without services, so that half-assigned properties start nothing; complete()
    // lets go.
    holdStart(true);
}
