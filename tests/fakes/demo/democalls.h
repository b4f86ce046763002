#pragma once

#include <QByteArray>
#include <QDateTime>

namespace marovelle::fakes {

class FakeService;

// The own workspace's call log: the hotline's log without a customer (two callers waiting, one served by a
// colleague, then the newest customer's calls; a waiting call can be taken, dialled on the PBX as "9" + its
// number), and as the customer detail reads it: calls by customer (the newest customer has
// an outgoing call with a short recording, an incoming one and one waiting; every third customer one
// incoming call), the recording's address on the service itself, and the recording, a generated tone. The
// calls' times are counted back from `seededAt` (the service's start) once: every read of the log shows the
// same times, as a stored log does.
class DemoCalls {
public:
    static void install(FakeService& service, QDateTime seededAt = QDateTime::currentDateTimeUtc());
    // A WAV file of a 440 Hz tone, 8 kHz mono 16-bit.
    static QByteArray recording(double seconds);
};

} // namespace marovelle::fakes
