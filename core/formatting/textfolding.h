#pragma once

#include <QString>

namespace marovelle {

// The one way a typed query meets Vietnamese names: tone marks and other accents dropped (canonical
// decomposition without its non-spacing marks), case folded, and "đ" read as "d", which no decomposition
// does. "Bánh MÌ" and "banh mi" fold alike, as do "Đậu" and "dau". Pure, safe on any thread.
QString foldedForSearch(const QString& text);

// Whether `text` contains `query` once both are folded; a query that folds to nothing is in every text.
bool containsFolded(const QString& text, const QString& query);

} // namespace marovelle
