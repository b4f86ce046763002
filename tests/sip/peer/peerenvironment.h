#pragma once

#include <QString>

namespace marovelle::testing {

// Why the tests against the real registrar cannot run here (empty when they can): set by the program's main,
// which moves the process into a private network namespace with only loopback up.
QString& sipPeerUnavailable();

} // namespace marovelle::testing
