/*
 * Replaces a random share of a fake service's replies with failures. FakeService hands apply() the
 * request and a callback that produces the scripted reply. Two draws from one seeded generator
 * decide whether a fault strikes and which. Injected faults are recorded for the test to read
 * back. Since the generator is shared by the covered requests, a replay needs them to arrive in
 * the same order.
 */
#include "faultinjection.h"

namespace marovelle::fakes {

FaultInjection::FaultInjection(quint32 seed, double share, QList<Fault> faults, QList<QByteArray> pathPrefixes)
    : m_random(seed), m_share(share), m_faults(std::move(faults)), m_prefixes(std::move(pathPrefixes))
{
}

QList<FaultInjection::Fault> FaultInjection::all()
{
    return {Fault::InternalError,     Fault::BadGateway,    Fault::Unavailable,  Fault::PastTimeLimit,
            Fault::DroppedConnection, Fault::TruncatedBody, Fault::Unauthorized, Fault::InvalidJson};
}

// The "?" after the switch is reached only by a value that is no enumerator.
const char* FaultInjection::name(Fault fault)
{
    switch (fault) {
    case Fault::InternalError: return "500";
    case Fault::BadGateway: return "502";
    case Fault::Unavailable: return "503";
    case Fault::PastTimeLimit: return "past the time limit";
    case Fault::DroppedConnection: return "dropped connection";
    case Fault::TruncatedBody: return "truncated body";
    case Fault::Unauthorized: return "401";
    case Fault::InvalidJson: return "invalid JSON";
    }
    return "?";
}

int FaultInjection::count(Fault fault) const
{
    return int(std::count_if(m_injected.cbegin(), m_injected.cend(), [fault](const Injected& i) { return i.fault == fault; }));
}

FakeReply FaultInjection::apply(const RecordedRequest& request, const std::function<FakeReply()>& route)
{
    // With an empty prefix list nothing is covered, so no fault is injected.
    const bool covered = std::any_of(m_prefixes.cbegin(), m_prefixes.cend(),
                                     [&](const QByteArray& prefix) { return request.path.startsWith(prefix); });
    // The draw comes last, so a request let through by an earlier test leaves the random sequence
    // where it was. generateDouble() gives 0 up to but not including 1: a share of 0 never
    // injects, a share of 1 hits each covered request.
    if (!enabled || m_faults.isEmpty() || !covered || m_random.generateDouble() >= m_share)
        return route();
    // A fault listed twice is drawn twice as often.
    const Fault fault = m_faults.at(m_random.bounded(int(m_faults.size())));
    m_injected.append({request.method, request.path, fault});
    FakeReply failed;
    auto refused = [&](int status, const QByteArray& body) {
        failed.status = status;
        failed.body = body;
        failed.headers = {{"Content-Type", "application/json"}};
    };
    // A refusal comes before the service did anything (the route never runs); the other faults hit the reply
    // of a request the service carried out.
    switch (fault) {
    case Fault::InternalError: refused(500, R"({"message":"Internal Server Error"})"); break;
    case Fault::BadGateway: refused(502, "<html><body>502 Bad Gateway</body></html>"); break;
    case Fault::Unavailable: refused(503, R"({"message":"Service Unavailable"})"); break;
    case Fault::Unauthorized: refused(401, R"({"message":"Unauthorized"})"); break;
    case Fault::PastTimeLimit:
        (void)route();
        failed.behaviour = FakeReply::Behaviour::NeverRespond;
        break;
    case Fault::DroppedConnection:
        (void)route();
        failed.behaviour = FakeReply::Behaviour::DropConnection;
        break;
    case Fault::TruncatedBody:
        // The scripted status, headers and body are kept; only their delivery changes.
        failed = route();
        failed.behaviour = FakeReply::Behaviour::TruncateBody;
        break;
    case Fault::InvalidJson:
        failed = route();
        failed.status = 200;
        failed.body = R"({"items":[{"id":"x","na)";
        failed.headers = {{"Content-Type", "application/json"}};
        break;
    }
    return failed;
}

} // namespace marovelle::fakes
