// Arbitrary bytes as the identity configuration file: the reader gives a configuration or none, and every
// address it keeps is https or http to this machine.
#include "config/appconfig.h"
#include "identity/identityconfig.h"
#include "identity/identitylogging.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

// The identity client, which owns the category, is not part of this target.
Q_LOGGING_CATEGORY(lcIdentity, "marovelle.identity")

namespace {

// What the reader promises of every address it keeps.
void checkAddress(const QUrl& url)
{
    if (!AppConfig::isAcceptableServiceURL(url))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false")); // one warning per refused address
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto config = IdentityConfig::parse(bytes)) {
        for (const QUrl& url : {config->identityURL, config->secureTokenURL, config->googleAuthorizationURL,
                                config->googleTokenURL, config->googleRevocationURL, config->appleAuthorizationURL})
            checkAddress(url);
    }
    return 0;
}
