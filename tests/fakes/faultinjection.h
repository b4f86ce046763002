#pragma once

#include "fakeservice.h"

#include <QRandomGenerator>

#include <functional>

namespace marovelle::fakes {

// A seeded share of a fake service's replies turned into the failures of a bad network or a struggling
// service (FakeService::setFaultInjection). The same seed fails the same requests in the same way, so a run
// that found something can be replayed. Only requests whose path starts with one of the prefixes are touched.
class FaultInjection {
public:
    enum class Fault {
        InternalError,     // 500
        BadGateway,        // 502
        Unavailable,       // 503
        PastTimeLimit,     // carried out, but no reply comes: the client's time limit has to end it
        DroppedConnection, // the connection closed with no reply
        TruncatedBody,     // the headers promise more than the connection delivers
        Unauthorized,      // 401
        InvalidJson,       // 200 with a body that is no JSON
    };
    struct Injected {
        QByteArray method;
        QByteArray path;
        Fault fault;
    };

    FaultInjection(quint32 seed, double share, QList<Fault> faults = all(), QList<QByteArray> pathPrefixes = {"/api/"});

    static QList<Fault> all();
    static const char* name(Fault fault);

    // Off: every reply goes out as scripted (the faults stop; the record stays).
    bool enabled = true;

    // The reply to `request`: the route's (called at most once), or a fault in its place.
    FakeReply apply(const RecordedRequest& request, const std::function<FakeReply()>& route);
    const QList<Injected>& injected() const { return m_injected; }
    int count(Fault fault) const;

private:
    QRandomGenerator m_random;
    double m_share;
    QList<Fault> m_faults;
    QList<QByteArray> m_prefixes;
    QList<Injected> m_injected;
};

} // namespace marovelle::fakes
