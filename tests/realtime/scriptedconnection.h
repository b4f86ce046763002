/*
 * Plays the hub's connection in tests: each call through the connector is recorded as an attempt
 * and then suspends until the test ends it. Opening, delivering and ending call what the attempt
 * stored and then send posted events, so the hub's reaction can be checked on the next line. Ended
 * attempts stay in the list, in the order they were made.
 */
#pragma once

#include "foundation/cancellation.h"
#include "realtime/realtimehub.h"

#include <QCoreApplication>

#include <memory>

namespace marovelle::testing {

// The hub's connection as a script: each attempt waits until the test opens it, delivers events or ends it.
class ScriptedConnection {
public:
    struct Attempt {
        RealtimeCredentials credentials;
        RealtimeClient::OnOpen open;
        RealtimeClient::OnEvent deliver;
        Suspension::Completion finish;
        std::exception_ptr outcome;
        bool cancelled = false;
    };

    RealtimeHub::Connector connector()
    {
        // This object must outlive every call through the returned connector, since the closure
        // keeps only its raw pointer.
        return [this](RealtimeCredentials credentials, RealtimeClient::OnOpen open, RealtimeClient::OnEvent deliver) {
            return connect(this, std::move(credentials), std::move(open), std::move(deliver));
        };
    }

    // The hub's handling is posted: these deliver it before they return.
    void open(int index = -1) { attempt(index).open(); flush(); }
    void deliver(const RealtimeEvent& event) { attempts.last()->deliver(event); flush(); }
    void end(std::exception_ptr outcome = {}, int index = -1)
    {
        Attempt& a = attempt(index);
        // The outcome goes in first because finishing can resume the coroutine at once, and it
        // reads the outcome on waking. Taking the completion out means a second end for the same
        // attempt resumes nothing.
        a.outcome = std::move(outcome);
        if (auto finish = std::exchange(a.finish, {}))
            finish();
        flush();
    }

    static void flush() { QCoreApplication::sendPostedEvents(); }

    QList<std::shared_ptr<Attempt>> attempts;

private:
    // A negative index picks the latest attempt, so at least one must exist.
    Attempt& attempt(int index) { return *attempts[index < 0 ? attempts.size() - 1 : index]; }

    static QCoro::Task<> connect(ScriptedConnection* self, RealtimeCredentials credentials,
                                 RealtimeClient::OnOpen open, RealtimeClient::OnEvent deliver)
    {
        auto attempt = std::make_shared<Attempt>();
        attempt->credentials = std::move(credentials);
        attempt->open = std::move(open);
        attempt->deliver = std::move(deliver);
        self->attempts.append(attempt);
        Suspension untilEnded([attempt](Suspension::Completion done) { attempt->finish = std::move(done); },
                              [attempt] { attempt->cancelled = true; });
        co_await untilEnded;
        if (attempt->outcome)
            std::rethrow_exception(attempt->outcome);
    }
};

} // namespace marovelle::testing
