#include "printerconfig.h"

#include "foundation/trimming.h"

namespace marovelle {

bool PrinterConfig::isValid() const
{
    return !trimBlanks(name).isEmpty() && validHost(host) && port >= 1 && port <= 65535;
}

bool PrinterConfig::validHost(const QString& host)
{
    const QString trimmed = trimBlanks(host);
    if (trimmed.isEmpty() || trimmed.contains(u' ') || trimmed.contains(u'/'))
        return false;
    return trimmed.size() < 254;
}

} // namespace marovelle
