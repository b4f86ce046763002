/*
 * Pins the mapping from a channel key to its colour and icon, and checks that the symbols in that
 * mapping have icon files. The first test compares ChannelStyle::of with a table of known and
 * unknown keys; the second passes the resulting symbol names on to SymbolIcons. A last test fixes
 * a few shared theme colours and the title font.
 */
#include "theme/channelstyle.h"
#include "theme/symbolicons.h"
#include "theme/theme.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::Literals::StringLiterals;

namespace {

// QColor stores and compares 16 bits per channel, so these fractions must match exactly. A green
// of 0.41 is kept as 26869, while the same shade rounded to 8 bits (105) would be 26985 and
// compare unequal.
const QColor zaloBlue = QColor::fromRgbF(0.0f, 0.41f, 1.0f);
const QColor facebookBlue = QColor::fromRgbF(0.09f, 0.47f, 0.95f);
const QColor whatsappGreen = QColor::fromRgbF(0.15f, 0.83f, 0.40f);
const QColor telegramBlue = QColor::fromRgbF(0.16f, 0.67f, 0.89f);
const QColor viberPurple = QColor::fromRgbF(0.45f, 0.31f, 0.70f);

} // namespace

TEST(ChannelStyle, EveryKeyAndTheFallback)
{
    const QColor gray = Theme::named(Theme::Named::Gray);
    const QColor teal = Theme::named(Theme::Named::Teal);
    const QColor orange = Theme::named(Theme::Named::Orange);
    // The last field says how to read the icon: true means a symbol name, false a letter to draw.
    const ChannelStyle fallback{gray, u"bubble.left.fill"_s, true};
    const struct {
        QString key;
        ChannelStyle style;
    } cases[] = {
        {u"zalo_personal"_s, {zaloBlue, u"Z"_s, false}},
        {u"zalo_personal_qr"_s, {zaloBlue, u"Z"_s, false}},
        {u"zalo_oa"_s, {zaloBlue, u"Z"_s, false}},
        {u"zalobot"_s, {zaloBlue, u"Z"_s, false}},
        {u"facebook"_s, {facebookBlue, u"f"_s, false}},
        {u"whatsapp"_s, {whatsappGreen, u"phone.fill"_s, true}},
        {u"whatsapp_personal"_s, {whatsappGreen, u"phone.fill"_s, true}},
        {u"whatsapp_personal_qr"_s, {whatsappGreen, u"phone.fill"_s, true}},
        {u"telegram"_s, {telegramBlue, u"paperplane.fill"_s, true}},
        {u"viber"_s, {viberPurple, u"phone.fill"_s, true}},
        {u"email"_s, {gray, u"envelope.fill"_s, true}},
        {u"webchat"_s, {teal, u"globe"_s, true}},
        {u"casso"_s, {orange, u"banknote.fill"_s, true}},
        {u"sepay"_s, {orange, u"banknote.fill"_s, true}},
        // Matching is exact: no case folding, trimming or prefixes.
        {QString(), fallback},
        {u""_s, fallback},
        {u"Facebook"_s, fallback},
        {u" telegram"_s, fallback},
        {u"zalo"_s, fallback},
        {u"sms"_s, fallback},
    };
    for (const auto& c : cases) {
        // A null and an empty QString compare equal and would print alike, so the null row gets
        // its own label in failure messages.
        SCOPED_TRACE(c.key.isNull() ? std::string("(absent)") : c.key.toStdString());
        const ChannelStyle style = ChannelStyle::of(c.key);
        EXPECT_EQ(style.color, c.style.color);
        EXPECT_EQ(style.icon, c.style.icon);
        EXPECT_EQ(style.isSystemImage, c.style.isSystemImage);
    }
}

TEST(ChannelStyle, EverySymbolItNamesHasAnIcon)
{
    // One key for each symbol in the table above, with the empty key standing in for the fallback.
    const QString keys[] = {u"whatsapp"_s, u"telegram"_s, u"viber"_s, u"email"_s, u"webchat"_s, u"casso"_s, u""_s};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const ChannelStyle style = ChannelStyle::of(key);
        // A letter icon has no file to look up, so the check below makes sense only for symbols.
        ASSERT_TRUE(style.isSystemImage);
        EXPECT_FALSE(SymbolIcons::fileName(style.icon).isEmpty());
    }
    EXPECT_TRUE(SymbolIcons::fileName(u"no.such.symbol"_s).isNull());
}

TEST(Theme, AccentAndBubbleColours)
{
    EXPECT_EQ(Theme::blue(), QColor::fromRgbF(0.0f, 0.518f, 1.0f));
    EXPECT_EQ(Theme::chatMe(), Theme::blue());
    EXPECT_NE(Theme::chatOther(), Theme::chatMe());
    // pixelSize() returns -1 for a font sized in points, so this also requires the size to be set
    // in pixels.
    EXPECT_EQ(Theme::titleFont().pixelSize(), 32);
    EXPECT_EQ(Theme::titleFont().weight(), QFont::ExtraBold);
}
