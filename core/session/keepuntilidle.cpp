/*
 * Hands an object over to the session's lifetime: a launched coroutine registers its deletion for
 * cancellation, and the watcher swaps that for a deferred deletion once the object is idle.
 */
#include "keepuntilidle.h"

#include "foundation/cancellation.h"
#include "session.h"

namespace marovelle {

void keepUntilIdle(Session& session, QObject* object, std::function<bool()> busy,
                   const std::function<void(QObject* object, std::function<void()> notify)>& watch,
                   std::shared_ptr<void> keep)
{
    object->setParent(nullptr);
    session.launch([object, busy = std::move(busy), watch, keep = std::move(keep)]() -> QCoro::Task<> {
        const CancelToken token = CancelScope::current();
        const int id = token->onCancel([object] { delete object; });
        if (id < 0)
            co_return; // the session is already ending: the object is gone
        watch(object, [object, token, id, busy, keep] {
            if (busy())
                return;
            // Removing the callback first keeps a cancellation that arrives before the deferred
            // deletion from deleting the object too.
            token->removeCallback(id);
            object->deleteLater();
        });
        co_return;
    });
}

} // namespace marovelle
