#pragma once

#include "sipchannel.h"
#include "sipstates.h"

#include <QPointer>
#include <QString>

namespace marovelle {

class SipUserAgent;

// One outgoing call as its client sees it: the Call-ID, the stream of its events (it holds `calling` for a
// listener that starts late, and ends after the final event) and hangup. Only the agent makes calls; a call
// refers to its agent weakly.
class SipCall {
public:
    const QString& id() const { return m_id; }
    SipChannel<SipCallEvent> events() const { return m_events; }
    // Hangs up through the agent, from the event loop; nothing when the agent is gone.
    void hangup();

private:
    friend class SipUserAgent;
    SipCall(QString id, SipUserAgent* ua) : m_id(std::move(id)), m_ua(ua) {}

    QString m_id;
    SipChannel<SipCallEvent> m_events;
    QPointer<SipUserAgent> m_ua;
};

} // namespace marovelle
