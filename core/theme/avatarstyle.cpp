/*
 * Turns a name into the look of a round avatar. Each result depends on the arguments alone, so
 * calls need no order. The initial is cut from a trimmed copy of the name, while the colour hashes
 * the name untrimmed: "An" and " An" share a letter but can differ in colour.
 */
#include "avatarstyle.h"

#include "theme.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace marovelle {

namespace {

// Blanks as the trimming knows them: the Unicode space separators and the tab, but not line breaks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString AvatarStyle::initial(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isBlank(name.at(begin)))
        ++begin;
    while (end > begin && isBlank(name.at(end - 1)))
        --end;
    if (begin == end)
        return u"?"_s;

    const QString trimmed = name.mid(begin, end - begin);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype next = graphemes.toNextBoundary();
    // The finder gives -1 when it has no further boundary; the whole text then serves.
    if (next <= 0)
        next = trimmed.size();
    return trimmed.left(next).toUpper();
}

int AvatarStyle::colorIndex(const QString& name)
{
    // "AB" gives 65, then 65 * 31 + 66 = 2081, and 2081 % 8 = 1, which is Teal. The mask keeps the
    // value within a non-negative int.
    std::uint32_t h = 0;
    for (const uint scalar : name.toUcs4())
        h = (h * 31u + scalar) & 0x7FFFFFFFu;
    return int(h % paletteSize);
}

QColor AvatarStyle::color(const QString& name)
{
    // Reordering these recolours existing names.
    static constexpr Theme::Named palette[paletteSize] = {
        Theme::Named::Indigo, Theme::Named::Teal,   Theme::Named::Orange, Theme::Named::Pink,
        Theme::Named::Purple, Theme::Named::Blue, Theme::Named::Green,  Theme::Named::Brown,
    };
    return Theme::named(palette[colorIndex(name)]);
}

qreal AvatarStyle::initialPixelSize(qreal avatarSize)
{
    return avatarSize * 0.42;
}

qreal AvatarStyle::badgeSize(qreal avatarSize)
{
    // The floor of 16 wins for avatars up to about 47: 40 would give 13.6.
    return std::max(avatarSize * 0.34, 16.0);
}

QUrl AvatarStyle::photoUrl(const QString& text)
{
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

} // namespace marovelle
