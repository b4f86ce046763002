// What the price, amount and content fields keep of what the user types: numbers in the user's locale that
// are finite, and a length counted in the characters the user sees.

#include "formatting/graphemes.h"
#include "formatting/localnumber.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// "ệ" as "e" with a circumflex and a dot below, written as three code points.
const QString decomposedE = u"e\u0302\u0323"_s;

TEST(Graphemes, CutCountsWhatTheUserSees)
{
    const QString sixty = decomposedE.repeated(60);
    const struct {
        const char* name;
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {"60 letters with combining marks keep 50", sixty, 50, decomposedE.repeated(50)},
        {"exactly the limit stays", decomposedE.repeated(50), 50, decomposedE.repeated(50)},
        {"shorter stays", u"Thanh toan"_s, 50, u"Thanh toan"_s},
        {"a family emoji is one character", u"ab👨‍👩‍👧cd"_s, 3, u"ab👨‍👩‍👧"_s},
        {"empty stays empty", QString(), 50, QString()},
        {"no room", u"abc"_s, 0, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphemes::cut(c.text, c.limit), c.expected) << c.name;
        EXPECT_LE(graphemes::count(graphemes::cut(c.text, c.limit)), std::max<qsizetype>(c.limit, 0)) << c.name;
    }
    EXPECT_EQ(sixty.size(), 180); // a limit in UTF-16 units would have cut inside the letters
    EXPECT_EQ(graphemes::count(sixty), 60);
}

TEST(LocalNumber, OnlyFiniteNumbersInTheUsersFormatAreRead)
{
    // The test program runs in vi_VN, as the app's users do.
    const struct {
        QString text;
        std::optional<double> expected;
    } cases[] = {
        {u"125000"_s, 125000},       {u"1.234.567"_s, 1234567}, {u"12,5"_s, 12.5},    {u" 995 "_s, 995},
        {u"-3"_s, -3},               {u"1e999"_s, std::nullopt}, {u"abc"_s, std::nullopt}, {u""_s, std::nullopt},
        {u"inf"_s, std::nullopt},    {u"nan"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localnumber::parse(c.text), c.expected) << c.text.toStdString();
    EXPECT_EQ(localnumber::text(1234567), u"1.234.567"_s);
    EXPECT_EQ(localnumber::text(12.5), u"12,5"_s);
}

} // namespace
