#include "worklauncher.h"

#include "foundation/cancellation.h"
#include "foundation/launchedwork.h"

namespace marovelle {

WorkLauncher processWorkLauncher()
{
    return [](std::function<QCoro::Task<>()> work) { processScope().launch(std::move(work)); };
}

} // namespace marovelle
