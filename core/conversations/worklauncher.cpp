#include "worklauncher.h"

#include "foundation/cancellation.h"

namespace marovelle {

WorkLauncher processWorkLauncher()
{
    return [](std::function<QCoro::Task<>()> work) {
        // Never destroyed: work still running at exit is simply abandoned with the process.
        static CancelScope* scope = new CancelScope();
        scope->launch(std::move(work));
    };
}

} // namespace marovelle
