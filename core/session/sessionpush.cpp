// The session's side of push notifications: the hooks it gives its push router, and the push part of the
// deferred start-up.

#include "session.h"


namespace marovelle {

void Session::installPushHandlers()
{
    // The router is the session's own and is uninstalled first thing in its destructor: its hooks never
    // run on a session that is going. The work they start runs in the session's scope.
    PushRouter::Hooks hooks;
    hooks.tokenArrived = [this](const QString& token) {
        launch([this, token]() -> QCoro::Task<> { co_await registerDevice(token); });
    };
    hooks.opened = [this] { launch([this]() -> QCoro::Task<> { co_await applyPendingWorkspace(); }); };
    m_pushRouter.install(std::move(hooks));
}

QCoro::Task<> Session::setUpPush(quint64 generation)
{
    const std::function<bool()> current = stillCurrent(generation, std::nullopt);
    const std::optional<QString> token = co_await m_pushRouter.setUp(current);
    if (token && current())
        co_await registerDevice(*token);
}

} // namespace marovelle
