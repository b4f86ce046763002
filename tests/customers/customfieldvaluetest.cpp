/*
 * Checks how a custom field value, which is a text, a number or a flag, is read from JSON, shown,
 * tested for emptiness and written back. Decoding goes through two types: CustomFieldValue throws
 * on unsupported JSON, while FailableFieldValue turns it into no value, so one bad field does not
 * spoil a whole map. The last test covers name cleaning, where the caller sets the length limit
 * and characters are counted as a reader sees them.
 */
#include "customers/customer.h"
#include "customers/customerfieldsviewmodel.h"
#include "customers/customfieldvalue.h"
#include "foundation/encodingerror.h"
#include "foundation/normalizedname.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Wraps the fragment in an object with the key f, so it is decoded as one entry of a field map.
// Null, objects and arrays come back as nullopt instead of throwing.
std::optional<CustomFieldValue> decodeFailable(const QByteArray& json)
{
    return json::decode<QMap<QString, FailableFieldValue>>("{\"f\":" + json + '}').value(u"f"_s).value;
}

TEST(CustomFieldValue, DecodesEveryJsonKindByItsOwnType)
{
    // The JSON type decides, not the look of the value: 1 is a number and not a flag, and "1" in
    // quotes stays a text although both display as 1.
    const struct {
        const char* json;
        std::optional<CustomFieldValue> expected;
        QString display;
    } cases[] = {
        {"true", CustomFieldValue::flag(true), u"Có"_s},
        {"false", CustomFieldValue::flag(false), u"Không"_s},
        {"1", CustomFieldValue::number(1), u"1"_s},
        {"2.50", CustomFieldValue::number(2.5), u"2.5"_s},
        {"\"1\"", CustomFieldValue::text(u"1"_s), u"1"_s},
        {"\"Khách quen\"", CustomFieldValue::text(u"Khách quen"_s), u"Khách quen"_s},
        {"null", std::nullopt, {}},
        {"{\"a\":1}", std::nullopt, {}},
        {"[1]", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto value = decodeFailable(c.json);
        EXPECT_EQ(value, c.expected);
        if (value) {
            EXPECT_EQ(value->display(), c.display);
        }
    }
    // Decoded directly, the same null does throw. FAIL leaves the test at once, so a decode that
    // succeeds cannot pass unnoticed.
    try {
        json::decode<CustomFieldValue>("null");
        FAIL() << "null decoded";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::DataCorrupted);
        EXPECT_EQ(e.debugDescription(), u"Giá trị trường không hỗ trợ"_s);
    }
}

TEST(CustomFieldValue, NumbersShowAsWholeDecimalsBelowTenToTheFifteen)
{
    // Whole numbers print without a fraction or exponent up to 1e15 - 1, which a double still
    // holds exactly. From 1e15 on the short general form takes over, giving 1e+15. Negative zero
    // loses its sign.
    const struct {
        double number;
        QString display;
    } cases[] = {
        {3.0, u"3"_s},
        {-42.0, u"-42"_s},
        {1500.0, u"1500"_s},
        {-0.0, u"0"_s},
        {1e15 - 1, u"999999999999999"_s},
        {-(1e15 - 1), u"-999999999999999"_s},
        {1e15, u"1e+15"_s},
        {2.5, u"2.5"_s},
        {0.1, u"0.1"_s},
        {1234.75, u"1234.75"_s},
        {std::numeric_limits<double>::infinity(), u"inf"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CustomFieldValue::number(c.number).display(), c.display);
    }
    EXPECT_EQ(CustomFieldValue::number(std::nan("")).display(), u"nan"_s);
}

TEST(CustomFieldValue, OnlyHorizontallyBlankTextIsEmpty)
{
    // Tabs, no-break spaces and wide spaces count as blank, but a line break makes the text
    // content. Numbers and flags are not empty, even at zero or false.
    const struct {
        const char* name;
        CustomFieldValue value;
        bool empty;
    } cases[] = {
        {"three spaces", CustomFieldValue::text(u"   "_s), true},
        {"no-break space and tab", CustomFieldValue::text(u"\u00A0\t \u2003"_s), true},
        {"nothing", CustomFieldValue::text(QString()), true},
        {"a line break is content", CustomFieldValue::text(u" \n "_s), false},
        {"a word", CustomFieldValue::text(u" a "_s), false},
        {"number zero", CustomFieldValue::number(0), false},
        {"flag false", CustomFieldValue::flag(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.isEmpty(), c.empty);
    }
}

TEST(CustomFieldValue, EncodesBareValuesAndRefusesNumbersJsonCannotCarry)
{
    const QMap<QString, CustomFieldValue> values{{u"f1"_s, CustomFieldValue::text(u"A"_s)},
                                                 {u"Field_Two"_s, CustomFieldValue::number(3)},
                                                 {u"f3"_s, CustomFieldValue::flag(true)}};
    // Values are written bare, without a type tag, and keys keep their spelling. Field_Two comes
    // first because upper case sorts before lower case.
    EXPECT_EQ(json::encode(values), R"({"Field_Two":3,"f1":"A","f3":true})");

    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        const QMap<QString, CustomFieldValue> withBad{{u"f"_s, CustomFieldValue::number(bad)}};
        // JSON has no notation for NaN or infinity, so encoding the whole map fails instead of
        // writing something a reader would reject.
        EXPECT_THROW(json::encode(withBad), json::EncodingError);
    }
}

// `count` copies of a text.
QString times(const QString& text, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

TEST(NormalizedName, TheLimitIsTheCallersInCharactersAsSeen)
{
    // 100 of these letters are 300 code units and still fit a limit of 100, so a check on the
    // string's size would refuse them. The result stays decomposed. In the collapsing case 106 raw
    // characters shrink to 9 + 91 = 100, which fits only because the count comes after the
    // cleaning.
    const QString decomposed = u"e\u0323\u0302"_s; // "ệ" as three code points: one character
    const struct {
        const char* name;
        QString raw;
        int limit;
        std::optional<QString> expected;
    } cases[] = {
        {"100 decomposed letters fit 100", times(decomposed, 100), Customer::maxNameLength, times(decomposed, 100)},
        {"101 decomposed letters do not", times(decomposed, 101), Customer::maxNameLength, std::nullopt},
        {"60 fit a field name", times(decomposed, 60), CustomerFieldsViewModel::maxNameLength, times(decomposed, 60)},
        {"the same 61 fail a limit of 60", times(decomposed, 61), 60, std::nullopt},
        {"runs collapse before counting", u" Trần \t\n Lan \t "_s + times(u"a"_s, 91), 100,
         u"Trần Lan "_s + times(u"a"_s, 91)},
        {"only white space", u" \u00A0\n"_s, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalizedName(c.raw, c.limit), c.expected);
        // Where the limit equals a type's own constant, that type's one-argument version has to
        // give the same answer.
        if (c.limit == Customer::maxNameLength) {
            EXPECT_EQ(Customer::normalizedName(c.raw), c.expected);
        }
        if (c.limit == CustomerFieldsViewModel::maxNameLength) {
            EXPECT_EQ(CustomerFieldsViewModel::normalizedName(c.raw), c.expected);
        }
    }
}

} // namespace
