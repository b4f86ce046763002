#include "normalizedname.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace marovelle {

namespace {

// A grapheme cluster counts as whitespace when every code point of it does ("\r\n" is one cluster); a space
// carrying a combining mark is a visible character and stays.
bool isWhitespaceCluster(QStringView cluster)
{
    for (const char32_t codePoint : cluster.toUcs4()) {
        if (!QChar::isSpace(codePoint))
            return false;
    }
    return !cluster.isEmpty();
}

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

std::optional<QString> normalizedName(const QString& raw, int maxLength)
{
    QStringList words;
    QString word;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, raw);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(raw).sliced(start, end - start);
        start = end;
        if (isWhitespaceCluster(cluster)) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
            continue;
        }
        word += cluster;
    }
    if (!word.isEmpty())
        words.append(word);
    if (words.isEmpty())
        return std::nullopt;

    QString name = words.join(u' ');
    if (graphemeCount(name) > maxLength)
        return std::nullopt;
    return name;
}

} // namespace marovelle
