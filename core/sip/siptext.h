#pragma once

#include <QString>

#include <optional>

namespace marovelle::siptext {

// A whole decimal integer with an optional leading "+" or "-" and nothing else, within 64 bits.
std::optional<qint64> parseInteger(const QString& text);

// True when the text holds a CR or an LF: such a value would end its line and start a forged header.
bool hasLineBreak(const QString& text);

} // namespace marovelle::siptext
