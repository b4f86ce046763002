#pragma once

#include <QString>

namespace marovelle {

// The one folding of typed searches over Vietnamese text: canonical decomposition with the combining marks
// dropped, case folded, and "đ" (which has no decomposition) read as "d". "Bánh Đậu" and "banh dau" fold
// alike. Fold a list once and compare the folded texts, not per keystroke.
QString foldForSearch(const QString& text);

} // namespace marovelle
