#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// Numbers typed into price and amount fields, in the user's own locale (QLocale()): its grouping and
// decimal separators, no currency sign. Pure; the default locale is read on every call.
namespace localnumber {

// The value written the way the fields show it: grouped, with no more fraction digits than it needs.
QString text(double value);
// What the user typed, read back; none for text that does not read as a number or reads as an infinity or
// NaN ("1e999"), so that a field never writes such a value.
std::optional<double> parse(const QString& text);

} // namespace localnumber
} // namespace marovelle
