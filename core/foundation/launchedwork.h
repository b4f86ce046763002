#pragma once

#include <chrono>

namespace marovelle {

class CancelScope;

// Work started with CancelScope::launch() that has not ended yet, whatever its scope (launching and this
// count are GUI-thread only). Work still waiting when the program ends is a coroutine frame that nothing
// frees.
int runningLaunchedWork();

// For the end of a program (and of a test), once the owners of the work are gone or have cancelled it: runs
// the event loop, and lets the thread pool finish, until no launched work is running. A cancelled wait
// resumes from the event loop, and work on the thread pool ends by itself however slow the machine, so a
// fixed number of passes over the event loop is not enough. Returns false when work is still running after
// `limit` (it waits for something that nothing cancels).
bool letLaunchedWorkEnd(std::chrono::milliseconds limit = std::chrono::seconds(60));

// The one scope of the process that only the end of the program cancels (where processWorkLauncher() of
// foundation/worklauncher.h starts work).
CancelScope& processScope();
// The end of the program (or of a test): cancels the process scope's work that is still running, which
// letLaunchedWorkEnd() then lets end; later work starts in a fresh scope.
void cancelProcessWork();

} // namespace marovelle
