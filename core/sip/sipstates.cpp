/*
 * Renders registration states and call events as short lower-case words, adding the details only
 * where a kind carries them.
 */
#include "sipstates.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString SipRegistrationState::toString() const
{
    switch (kind) {
    // A 403 gives "failed(403 Forbidden)". The reason goes in last, so a percent marker inside it
    // is not replaced.
    case Kind::Failed: return u"failed(%1 %2)"_s.arg(code).arg(reason);
    case Kind::Idle: return u"idle"_s;
    case Kind::Connecting: return u"connecting"_s;
    case Kind::Registered: return u"registered"_s;
    case Kind::Disconnected: return u"disconnected"_s;
    }
    return {};
}

QString SipCallEvent::toString() const
{
    switch (kind) {
    case Kind::Ended: return u"ended(%1)"_s.arg(text);
    case Kind::Failed: return u"failed(%1 %2)"_s.arg(code).arg(text);
    case Kind::Calling: return u"calling"_s;
    case Kind::Ringing: return u"ringing"_s;
    case Kind::Early: return u"early"_s;
    case Kind::Connected: return u"connected"_s;
    }
    return {};
}

} // namespace marovelle
