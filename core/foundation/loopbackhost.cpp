/*
 * Judges the text alone, without a DNS lookup, so names other than "localhost" give false.
 */
#include "loopbackhost.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace marovelle {

bool isLoopbackHost(const QString& host)
{
    if (host.compare("localhost"_L1, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace marovelle
