/*
 * Reduces text to an accent-free, case-folded form and searches by comparing the folded query with
 * the folded text.
 */
#include "textfolding.h"

namespace marovelle {

QString foldedForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // "ệ" arrives here as "e" plus two marks, and the "e" alone is kept.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out.append(c);
    }
    // Must precede the replacement below, which matches the lower-case letter only.
    out = out.toCaseFolded();
    out.replace(QChar(0x0111), QLatin1Char('d')); // đ (Đ folds to it)
    return out;
}

bool containsFolded(const QString& text, const QString& query)
{
    const QString needle = foldedForSearch(query);
    return needle.isEmpty() || foldedForSearch(text).contains(needle);
}

} // namespace marovelle
