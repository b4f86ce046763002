#pragma once

#include <QString>

namespace marovelle {

// Whether a host names this machine: "localhost" in any case, or a loopback address (127.0.0.0/8, ::1).
// Plain http and ws go only to such a host (the tests' fakes and a local collector); every other
// connection is encrypted.
bool isLoopbackHost(const QString& host);

} // namespace marovelle
