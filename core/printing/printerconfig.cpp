/*
 * Checks a printer's settings before they are used: the name and port directly, the host by first
 * ruling out impossible texts and then holding numeric ones to the IPv4 form.
 */
#include "printerconfig.h"

#include "foundation/trimming.h"

#include <QStringList>

#include <algorithm>

namespace marovelle {

bool PrinterConfig::isValid() const
{
    return !trimBlanks(name).isEmpty() && validHost(host) && port >= 1 && port <= 65535;
}

namespace {

bool digitsAndDots(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

// Four decimal numbers 0…255 without leading zeros: the network layer would read "010" as octal 8.
bool dottedQuad(const QString& text)
{
    const QStringList parts = text.split(u'.');
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
        return !part.isEmpty() && part.size() <= 3 && (part.size() == 1 || part.front() != u'0') && part.toInt() <= 255;
    });
}

} // namespace

bool PrinterConfig::validHost(const QString& host)
{
    const QString trimmed = trimBlanks(host);
    if (trimmed.isEmpty() || trimmed.contains(u' ') || trimmed.contains(u'/') || trimmed.size() >= 254)
        return false;
    return !digitsAndDots(trimmed) || dottedQuad(trimmed);
}

} // namespace marovelle
