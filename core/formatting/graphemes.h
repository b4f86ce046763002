#pragma once

#include <QString>

namespace marovelle {

// Length limits counted in user-perceived characters (grapheme clusters): "ệ" typed as "e" with two
// combining marks counts once, an emoji made of several code points counts once. Pure.
namespace graphemes {

qsizetype count(const QString& text);
// The first `limit` characters of the text; the text itself when it has no more.
QString cut(const QString& text, qsizetype limit);

} // namespace graphemes
} // namespace marovelle
