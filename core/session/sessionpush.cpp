// The session's side of push notifications: the hooks it gives its push router, and the push part of the
// deferred start-up.

#include "session.h"

#include <QPointer>

namespace marovelle {

void Session::installPushHandlers()
{
    QPointer<Session> self(this);
    PushRouter::Hooks hooks;
    hooks.tokenArrived = [self](const QString& token) {
        if (self)
            self->launch([self, token]() -> QCoro::Task<> { co_await self->registerDevice(token); });
    };
    hooks.opened = [self] {
        if (self)
            self->launch([self]() -> QCoro::Task<> { co_await self->applyPendingWorkspace(); });
    };
    m_pushRouter.install(std::move(hooks));
}

QCoro::Task<> Session::setUpPush(quint64 generation)
{
    QPointer<Session> self(this);
    std::function<bool()> current = [self, generation] { return self && generation == self->m_authGeneration; };
    const std::optional<QString> token = co_await m_pushRouter.setUp(current);
    if (token && current())
        co_await registerDevice(*token);
}

} // namespace marovelle
