/*
 * Runs a table of raw names through Profile::normalizedName and compares each result with the
 * collapsed name, or with nullopt where the name is refused. The rows cover whitespace, blank
 * input and the limit of 60 characters. Long names are built by repeating one short text, chosen
 * so that bytes, code points and characters give different counts.
 */
#include "account/profile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// `count` copies of a text.
QString times(const QString& text, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

TEST(DisplayName, WhitespaceCollapsesAndTheLimitCountsCharacters)
{
    const QString precomposed = u"ệ"_s;                 // one code point
    const QString decomposed = u"e\u0323\u0302"_s;      // e + dot below + circumflex: one character, 3 code points
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one emoji, five code points

    // Two rows fix when the limit applies: 40 letters, one collapsed space and 20 letters make 61
    // and are refused, while 30 + 1 + 29 make exactly 60 and pass although the raw text has 67
    // characters.
    const struct {
        const char* name;
        QString raw;
        std::optional<QString> expected;
    } cases[] = {
        {"trims and collapses spaces, tabs and line breaks", u"  Nguyễn \t\n Thị\r\n\r\nLan  "_s, u"Nguyễn Thị Lan"_s},
        {"other Unicode spaces count as whitespace", u"\u00A0Trần\u3000Văn\u2003An\u2028"_s, u"Trần Văn An"_s},
        {"a single word stays", u"Lan"_s, u"Lan"_s},
        {"only spaces and line breaks", u"  \n\t \r\n "_s, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"60 Vietnamese letters, longer in bytes", times(precomposed, 60), times(precomposed, 60)},
        {"61 Vietnamese letters", times(precomposed, 61), std::nullopt},
        {"60 letters with combining marks", times(decomposed, 60), times(decomposed, 60)},
        {"61 letters with combining marks", times(decomposed, 61), std::nullopt},
        {"60 emoji made of several code points", times(family, 60), times(family, 60)},
        {"the single spaces between words count", times(u"ab"_s, 20) + u"  "_s + times(u"c"_s, 20), std::nullopt},
        {"the collapsed form is what counts", u"   "_s + times(u"a"_s, 30) + u"\t\t\t"_s + times(u"b"_s, 29) + u"  "_s,
         times(u"a"_s, 30) + u' ' + times(u"b"_s, 29)},
    };
    // Guards the test data: the letter takes three bytes in UTF-8, so 60 of them are 180 bytes and
    // a limit counted in bytes would fail the accepted row.
    ASSERT_GT(times(precomposed, 60).toUtf8().size(), 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Profile::normalizedName(c.raw), c.expected);
    }
}

} // namespace
