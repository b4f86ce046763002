#pragma once

#include <QtGlobal>

namespace marovelle::bench {

// The two measured processes; `spawned` is when the bench started them (monotonicNs()).
int runApp(int argc, char** argv, qint64 spawned);
int runFloor(int argc, char** argv, qint64 spawned);

} // namespace marovelle::bench
