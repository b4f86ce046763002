#include "theme/hexcolor.h"
#include "theme/theme.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

TEST(HexColor, ReadsSixDigitsAroundSpacesAndTabsAndNothingElse)
{
    const QColor dodger = QColor::fromRgb(30, 144, 255);
    const struct {
        std::optional<QString> text;
        std::optional<QColor> colour;
    } cases[] = {
        {u"#1E90FF"_s, dodger},
        {u"1E90FF"_s, dodger},
        {u"1e90ff"_s, dodger},
        {u" \t#1E90FF\t "_s, dodger},
        {u"\u00A0#1E90FF\u3000"_s, dodger}, // Unicode space separators trim too
        {u"#000000"_s, QColor::fromRgb(0, 0, 0)},
        {u"#FFF"_s, std::nullopt},
        {u"#1E90FF80"_s, std::nullopt},
        {u"##1E90FF"_s, std::nullopt},
        {u"0x1E90FF"_s, std::nullopt},
        {u"0x1E90"_s, std::nullopt},
        {u"GHIJKL"_s, std::nullopt},
        {u"+1E90F"_s, std::nullopt},
        {u"#1E90F\u0301F"_s, std::nullopt}, // a combining mark: six perceived characters, not six digits
        {u"#1E90FF\n"_s, std::nullopt},     // line breaks are not trimmed
        {u""_s, std::nullopt},
        {u"#"_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text->toStdString() : std::string("(absent)"));
        const std::optional<QColor> colour = colorFromHex(c.text);
        EXPECT_EQ(colour, c.colour);
        if (colour) {
            EXPECT_EQ(colour->alphaF(), 1.0f);
        }
        EXPECT_EQ(displayColor(c.text), c.colour.value_or(Theme::blue()));
    }
}

TEST(HexColor, CountsPerceivedCharactersNotCodeUnits)
{
    // Five perceived characters, six UTF-16 units: never six hexadecimal digits.
    EXPECT_EQ(colorFromHex(u"#1E9\U0001F600F"_s), std::nullopt);
    // The theme's QML entry: anything but text is no colour.
    EXPECT_EQ(Theme::displayColor(QVariant()), Theme::blue());
    EXPECT_EQ(Theme::displayColor(QVariant(u"#E74C3C"_s)), QColor::fromRgb(0xE7, 0x4C, 0x3C));
}
