/*
 * Both trims narrow a [begin, end) window from each side and copy out what is left; they differ
 * only in what counts as blank.
 */
#include "trimming.h"

namespace marovelle {

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    // Stopping at begin makes an all-blank text come out empty. For " \ta " the window ends as [2,
    // 3), giving "a".
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace marovelle

namespace marovelle {

QString trimBlanks(const QString& text)
{
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace marovelle
