/*
 * Parses a text colour in stages: trim, drop one "#", check the length, then read the digits. A
 * failed stage ends with no colour, which displayColor turns into the accent blue.
 */
#include "hexcolor.h"

#include "theme.h"

#include <QTextBoundaryFinder>

namespace marovelle {

namespace {

bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Characters as the user perceives them (a letter with a combining mark is one).
int perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

std::optional<QColor> colorFromHex(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = text->size();
    while (begin < end && isTrimmed(text->at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text->at(end - 1)))
        --end;
    QString digits = text->mid(begin, end - begin);
    // Only one is dropped: "##12345" leaves "#12345", which has the right length but fails at the
    // digit loop.
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // size() counts UTF-16 units and perceivedLength() counts graphemes, so both must be six.
    if (perceivedLength(digits) != 6 || digits.size() != 6)
        return std::nullopt;
    uint value = 0;
    for (const QChar c : digits) {
        // isDigit() also accepts digits of other scripts, whose offset from '0' would be far above
        // 9; hence the ASCII limit.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
            : (c >= u'a' && c <= u'f')                     ? c.unicode() - u'a' + 10
            : (c >= u'A' && c <= u'F')                     ? c.unicode() - u'A' + 10
                                                           : -1;
        if (digit < 0)
            return std::nullopt;
        // Six digits fill 24 bits at most. "0a84FF" ends as 0x0A84FF, split below into 10, 132 and
        // 255.
        value = value * 16 + uint(digit);
    }
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                            float((value & 0xFF) / 255.0), 1.0f);
}

QColor displayColor(const std::optional<QString>& text)
{
    return colorFromHex(text).value_or(Theme::blue());
}

} // namespace marovelle
