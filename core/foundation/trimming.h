#pragma once

#include <QString>

namespace marovelle {

// Removes blanks and tabs at both ends, and nothing else: unlike QString::trimmed(), line breaks and other
// whitespace stay, as the texts typed by users and the configured values are meant to be read.
QString trimSpacesAndTabs(const QString& text);

} // namespace marovelle

namespace marovelle {

// Removes horizontal blanks at both ends: tabs and every Unicode space separator (" ", U+00A0, U+3000, …);
// line breaks stay.
QString trimBlanks(const QString& text);

} // namespace marovelle
