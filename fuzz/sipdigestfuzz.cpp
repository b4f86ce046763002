// Arbitrary text as a WWW-Authenticate or Proxy-Authenticate value: the parse never crashes, and the answer to
// whatever it reads is a digest header.
#include "sip/sipdigestchallenge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto challenge = SipDigestChallenge::parse(text);
    if (!challenge)
        return 0;
    const QString answer = challenge->authorization(QStringLiteral("1001"), QStringLiteral("secret"),
                                                    QStringLiteral("REGISTER"), QStringLiteral("sip:pbx"), 1,
                                                    QStringLiteral("0123456789abcdef"));
    if (!answer.startsWith(QStringLiteral("Digest username=\"1001\", realm=\"")))
        std::abort();
    if (challenge->qop && challenge->qop != QStringLiteral("auth"))
        std::abort();
    return 0;
}
