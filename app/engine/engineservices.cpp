/*
 * Keeps one services object per engine as its direct child, found again by type and destroyed
 * along with the engine.
 */
#include "engineservices.h"

#include <QQmlEngine>

EngineServices& EngineServices::of(QQmlEngine* engine)
{
    Q_ASSERT(engine);
    if (auto* services = engine->findChild<EngineServices*>(QString(), Qt::FindDirectChildrenOnly))
        return *services;
    return *new EngineServices(engine);
}

EngineServices* EngineServices::of(const QObject* object)
{
    QQmlEngine* engine = qmlEngine(object);
    return engine ? &of(engine) : nullptr;
}
