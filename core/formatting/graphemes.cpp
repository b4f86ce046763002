/*
 * Walks Qt's grapheme boundaries, so both functions agree on what one character is and a cut never
 * splits a cluster.
 */
#include "graphemes.h"

#include <QTextBoundaryFinder>

namespace marovelle::graphemes {

qsizetype count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() != -1)
        ++seen;
    return seen;
}

QString cut(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // With limit 2, "abc" stops at end 2, while "a" gets -1 on the second step and comes back
    // whole.
    for (qsizetype seen = 0; seen < limit; ++seen) {
        end = finder.toNextBoundary();
        if (end == -1)
            return text;
    }
    return text.left(end);
}

} // namespace marovelle::graphemes
