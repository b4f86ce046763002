/*
 * Writes and reads numbers through the default QLocale, so a field's text parses back while that
 * locale stays the same.
 */
#include "localnumber.h"

#include <QLocale>

#include <cmath>

namespace marovelle::localnumber {

QString text(double value)
{
    return QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> parse(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are dropped first; empty text leaves ok false.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace marovelle::localnumber
