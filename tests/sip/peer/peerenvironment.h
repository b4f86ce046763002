#pragma once

#include <QString>

namespace marovelle::testing {

// Why the tests against the real registrar cannot run here (empty when they can): set by the program's main,
// which moves the process into a private network namespace with only loopback up.
QString& sipPeerUnavailable();

// Moves the process into a network namespace of its own with only loopback up, so that the registrar's fixed
// ports cannot collide with another test program's and nothing leaves the machine. Call first in main(),
// before any thread exists. Returns why it could not (not root), else an empty text.
QString isolatePeerNetwork();

// After each test, deferred deletes and the resumptions of cancelled work run while the test's objects are
// still known to be gone: a program's main installs this once, after InitGoogleTest.
void letCancelledWorkEndAfterEachTest();

} // namespace marovelle::testing
