#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// A name as the user meant it: whitespace runs of any kind (line breaks and other Unicode spaces too)
// collapse to one space and both ends are trimmed. No value when nothing is left or when the result is longer
// than `maxLength` user-perceived characters (grapheme clusters, so "ệ" counts once however it is composed).
// Display names, customer names and custom field names share it, each with its own limit.
std::optional<QString> normalizedName(const QString& raw, int maxLength);

} // namespace marovelle
