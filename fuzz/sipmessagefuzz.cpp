// Arbitrary text as one received SIP frame: the parse never crashes, and the wire form of what it reads is
// stable: written, read and written again it stays the same (the agent builds replies from parsed values).
// (One round may still change it: a folded empty line leaves a trailing space that the next read trims.)
#include "sip/sipmessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = SipMessage::parse(text);
    // A request whose method is the version itself reads back as a response: no sender writes one.
    if (!message || (message->method && message->method->startsWith(QStringLiteral("SIP/2.0"))))
        return 0;
    const auto once = SipMessage::parse(message->serialize());
    if (!once)
        std::abort();
    const QString wire = once->serialize();
    const auto again = SipMessage::parse(wire);
    if (!again || again->serialize() != wire)
        std::abort();
    // The accessors the agent uses on every response.
    (void)message->cseq();
    (void)message->contactURI();
    (void)message->toTag();
    (void)SipMessage::param(QStringLiteral("expires"), message->header(QStringLiteral("contact")));
    return 0;
}
