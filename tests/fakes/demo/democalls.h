#pragma once

#include <QByteArray>

namespace marovelle::fakes {

class FakeService;

// The own workspace's call log as the customer detail reads it: calls by customer (the newest customer has
// an outgoing call with a short recording, an incoming one and one waiting; every third customer one
// incoming call), the recording's address on the service itself, and the recording, a generated tone.
class DemoCalls {
public:
    static void install(FakeService& service);
    // A WAV file of a 440 Hz tone, 8 kHz mono 16-bit.
    static QByteArray recording(double seconds);
};

} // namespace marovelle::fakes
