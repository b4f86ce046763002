#pragma once

#include <QString>

namespace marovelle {

// Removes blanks and tabs at both ends, and nothing else: unlike QString::trimmed(), line breaks and other
// whitespace stay, as the texts typed by users and the configured values are meant to be read.
QString trimSpacesAndTabs(const QString& text);

} // namespace marovelle
