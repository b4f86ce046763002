#pragma once

#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "realtime/realtimeclient.h"
#include "realtime/realtimeerror.h"

#include <QStringList>

#include <memory>

namespace marovelle::testing {

// One RealtimeClient::run in a scope of its own, with everything it reported. The record is shared with the
// running coroutine, so it stays readable after the scope is cancelled.
class ClientRun {
public:
    struct Record {
        QStringList calls; // "open" and the names of the events, in the order they came
        bool ended = false;
        bool cancelled = false;
        std::optional<RealtimeError> error;
        std::exception_ptr otherError;
    };

    void start(RealtimeCredentials credentials, Clock& clock)
    {
        auto record = m_record;
        m_scope.launch([record, credentials, &clock]() -> QCoro::Task<> {
            // Named callbacks: GCC 12 destroys temporaries built inside a co_await expression twice.
            RealtimeClient::OnOpen onOpen = [record] { record->calls.append(QStringLiteral("open")); };
            RealtimeClient::OnEvent onEvent = [record](const RealtimeEvent& event) { record->calls.append(event.name); };
            try {
                co_await RealtimeClient::run(credentials, clock, std::move(onOpen), std::move(onEvent));
            } catch (const RealtimeError& error) {
                record->error = error;
            } catch (const CancelledError&) {
                record->cancelled = true;
            } catch (...) {
                record->otherError = std::current_exception();
            }
            record->ended = true;
        });
    }

    void cancel() { m_scope.cancel(); }
    const Record& operator*() const { return *m_record; }
    const Record* operator->() const { return m_record.get(); }

private:
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
    CancelScope m_scope;
};

} // namespace marovelle::testing
