#pragma once

#include <QCoroTask>

#include <functional>

namespace marovelle {

// Starts work that the user asked for (a send, a reaction, a rename) somewhere that outlives the screen that
// asked, such as Session::launch: the work runs to its end after the screen closes, and the model that started
// it applies the result only while it still exists.
using WorkLauncher = std::function<void(std::function<QCoro::Task<>()>)>;

// A launcher over one scope of the process that only the end of the program cancels (cancelProcessWork() of
// foundation/launchedwork.h): for models made without one.
WorkLauncher processWorkLauncher();

} // namespace marovelle
