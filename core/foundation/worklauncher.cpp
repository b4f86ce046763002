/*
 * Starts work through the given start function or, without one, in the process scope. hold()
 * builds on this to give a parentless object an owner: either its scope's cancellation or its own
 * idle signal deletes it.
 */
#include "worklauncher.h"

#include "cancellation.h"
#include "launchedwork.h"

namespace marovelle {

WorkLauncher::WorkLauncher() = default;

void WorkLauncher::launch(Work work) const {
    if (m_start)
        m_start(std::move(work));
    else
        processScope().launch(std::move(work));
}

void WorkLauncher::hold(QObject* object, std::function<void(const std::function<void()>&)> watch,
                        std::function<bool()> idle, std::shared_ptr<void> keep) const {
    // Without this the old parent's destructor would delete the object too.
    object->setParent(nullptr);
    launch([object, watch = std::move(watch), idle = std::move(idle), keep = std::move(keep)]() -> QCoro::Task<> {
        const CancelToken token = CancelScope::current();
        const int id = token->onCancel([object] { delete object; });
        if (id < 0)
            co_return; // the scope is already ending: the object is gone
        watch([object, token, id, idle, keep] {
            if (!idle())
                return;
            // The cancel callback goes first, so a scope ending before the deferred deletion runs
            // can't delete the object a second time. Deletion is deferred because this runs inside
            // one of the object's own signals.
            token->removeCallback(id);
            object->deleteLater();
        });
        co_return;
    });
}

WorkLauncher processWorkLauncher() {
    return WorkLauncher();
}

} // namespace marovelle
