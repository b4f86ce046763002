#include "theme/avatarstyle.h"
#include "theme/theme.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::Literals::StringLiterals;

TEST(AvatarStyle, Initial)
{
    const struct {
        QString name;
        QString initial;
    } cases[] = {
        {u""_s, u"?"_s},
        {u"   "_s, u"?"_s},
        {u"\t\u00a0\u3000"_s, u"?"_s},
        {u"an"_s, u"A"_s},
        {u" lan"_s, u"L"_s},
        {u"đức"_s, u"Đ"_s},
        {u"\tÂu Cơ"_s, u"Â"_s},
        // A letter with a combining mark stays one character.
        {u"e\u0301 ngọc"_s, u"E\u0301"_s},
        {u"\U0001F600 Vui"_s, u"\U0001F600"_s},
        // Line breaks are not blanks: the first character is the line break itself.
        {u"\nAn"_s, u"\n"_s},
        {u"Trần Thị Bích"_s, u"T"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(AvatarStyle::initial(c.name), c.initial);
    }
}

TEST(AvatarStyle, ColourComesFromTheNameAsStored)
{
    const struct {
        QString name;
        int index;
        Theme::Named colour;
    } cases[] = {
        {u""_s, 0, Theme::Named::Indigo},
        {u"    "_s, 0, Theme::Named::Indigo},
        {u"A"_s, 1, Theme::Named::Teal},
        {u"An"_s, 5, Theme::Named::Blue},
        {u"Đức"_s, 2, Theme::Named::Orange},
        // The same letters, decomposed, are other scalars and give another colour.
        {u"Đu\u031bc"_s, 5, Theme::Named::Blue},
        // Long names wrap within 31 bits; an emoji counts as one scalar, not two UTF-16 units.
        {u"Nguyễn Thị Minh Khai"_s, 4, Theme::Named::Purple},
        {u"Trần Thị Bích Ngọc \U0001F600"_s, 3, Theme::Named::Pink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(AvatarStyle::colorIndex(c.name), c.index);
        EXPECT_EQ(AvatarStyle::color(c.name), Theme::named(c.colour));
    }
}

TEST(AvatarStyle, Sizes)
{
    EXPECT_DOUBLE_EQ(AvatarStyle::badgeSize(30), 16);
    EXPECT_DOUBLE_EQ(AvatarStyle::badgeSize(60), 20.4);
    EXPECT_DOUBLE_EQ(AvatarStyle::initialPixelSize(30), 12.6);
    EXPECT_DOUBLE_EQ(AvatarStyle::initialPixelSize(60), 25.2);
}

TEST(AvatarStyle, PhotoUrl)
{
    EXPECT_TRUE(AvatarStyle::photoUrl(QString()).isEmpty());
    EXPECT_TRUE(AvatarStyle::photoUrl(u""_s).isEmpty());
    EXPECT_TRUE(AvatarStyle::photoUrl(u"https://cdn.example.vn/a b.png"_s).isEmpty());
    EXPECT_EQ(AvatarStyle::photoUrl(u"https://cdn.example.vn/a.png?sig=1"_s),
              QUrl(u"https://cdn.example.vn/a.png?sig=1"_s));
}
