#pragma once

// The leak check of the sanitized test programs, run while the program is still whole.
//
// At exit, the application object and Qt's global objects end their threads (the thread pool's, D-Bus's) on
// the way out; a thread still ending when the exit-time check stops the world holds its thread data where the
// checker does not look, and that data is reported as leaked once in a while. Checked here instead, after
// the tests and their leftover work have ended and before any of that teardown, every thread is either alive
// (its data reachable) or long gone.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAROVELLE_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MAROVELLE_LEAK_CHECK 1
#endif

#ifdef MAROVELLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace marovelle::testing {

// Reports what leaked so far and ends the program as the exit-time check would (abort_on_error); after it,
// the exit-time check does not run again.
inline void checkLeaksNow()
{
#ifdef MAROVELLE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

} // namespace marovelle::testing
