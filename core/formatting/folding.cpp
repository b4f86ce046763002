/*
 * Reduces a text to a form in which accents and case no longer matter for comparison.
 */
#include "folding.h"

namespace marovelle {

QString foldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // Decomposition has split "ậ" into "a" and two marks, so skipping the marks leaves the
        // letter.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'đ' || c == u'Đ') {
            folded.append(u'd');
            continue;
        }
        folded.append(c);
    }
    return folded.toCaseFolded();
}

} // namespace marovelle
