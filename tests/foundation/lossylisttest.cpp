/*
 * Exercises lenient list decoding, where an element that fails to decode is dropped, the others
 * keep their order, and a list that lost something reports one warning. Topping is the element
 * type and Line the enclosing record, whose fromJson passes both lists through decodeLossy while
 * its own name stays required. ReportCapture collects the warnings, so it is constructed before
 * the decode it watches. The last test goes below decodeLossy to decodeElements, where the skip
 * count, the first problem and the coding path can be examined directly.
 */
#include "fakes/reportcapture.h"
#include "foundation/lossylist.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;

namespace {

struct Topping {
    QString id;
    // Optional, so {"id":"t1"} is a complete Topping. A price that is present but of the wrong
    // kind, such as "x" or 1.5, still fails the element.
    std::optional<qint64> price;
    bool operator==(const Topping&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Topping::id), json::field("price", &Topping::price)};
    }
};

// A record with two lists read leniently and one required field of its own.
struct Line {
    QString name;
    QList<Topping> toppingSelections;
    QList<Topping> extras;
    bool operator==(const Line&) const = default;

    // A missing name throws out of here and fails the whole Line, whereas a bad element inside
    // either list costs only that element.
    static Line fromJson(json::ObjectReader& reader)
    {
        Line line;
        line.name = reader.required<QString>("name"_L1);
        line.toppingSelections = json::decodeLossy<Topping>(reader, "toppingSelections"_L1);
        line.extras = json::decodeLossy<Topping>(reader, "extras"_L1);
        return line;
    }
    void toJson(QJsonObject&, json::Keys) const {}
};

QStringList idsOf(const QList<Topping>& toppings)
{
    QStringList ids;
    for (const Topping& t : toppings)
        ids.append(t.id);
    return ids;
}

TEST(LossyList, KeepsWhatDecodesAndWarnsOncePerList)
{
    const struct {
        const char* name;
        // Raw JSON spliced in right after the name's value, so a non-empty entry starts with its
        // own comma. An empty one leaves just {"name":"Trà sữa"}.
        QByteArray lists;
        QStringList selections;
        QList<Extras> warnings;
    } cases[] = {
        {"key absent", "", {}, {}},
        {"key null", R"(,"topping_selections":null)", {}, {}},
        {"key holding an object", R"(,"topping_selections":{"id":"t1"})", {}, {}},
        {"key holding a string", R"(,"topping_selections":"t1")", {}, {}},
        {"empty list", R"(,"topping_selections":[])", {}, {}},
        {"the middle element lacks its id", R"(,"topping_selections":[{"id":"t1"},{"price":5},{"id":"t3"}])",
         {u"t1"_s, u"t3"_s}, {{{u"type"_s, u"Topping"_s}, {u"key"_s, u"toppingSelections"_s}}}},
        {"a nested list is passed over whole",
         R"(,"topping_selections":[[{"id":"x"}],{"id":"t3","price":1000}])", {u"t3"_s},
         {{{u"type"_s, u"Topping"_s}, {u"key"_s, u"toppingSelections"_s}}}},
        {"two lists, two warnings each naming its key",
         R"(,"topping_selections":[{"id":"t1"},null],"extras":[{"id":"e1","price":"x"},{"id":"e2"}])", {u"t1"_s},
         {{{u"type"_s, u"Topping"_s}, {u"key"_s, u"toppingSelections"_s}},
          {{u"type"_s, u"Topping"_s}, {u"key"_s, u"extras"_s}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        const Line line = json::decode<Line>(R"({"name":"Trà sữa")" + c.lists + "}");
        EXPECT_EQ(line.name, u"Trà sữa"_s);
        EXPECT_EQ(idsOf(line.toppingSelections), c.selections);
        const auto warnings = reports.entries();
        // Asserted, not just expected, because the loop below indexes c.warnings with positions
        // taken from the captured list.
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (qsizetype i = 0; i < warnings.size(); ++i) {
            EXPECT_FALSE(warnings[i].hasError);
            // The count is 1 in each case with a warning because its lists lose one element
            // apiece; the nested list counts as one element, not as the objects inside it.
            EXPECT_EQ(warnings[i].message, u"Bỏ qua 1 phần tử không giải mã được"_s);
            EXPECT_EQ(warnings[i].extras, c.warnings[i]);
        }
    }
}

TEST(LossyList, EveryElementBadGivesAnEmptyListAndOneWarning)
{
    ReportCapture reports;
    const Line line = json::decode<Line>(R"({"name":"x","toppingSelections":[1,"t",null]})");
    EXPECT_TRUE(line.toppingSelections.isEmpty());
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].message, u"Bỏ qua 3 phần tử không giải mã được"_s);
}

TEST(LossyList, TheEnclosingRecordStillFailsForItsOwnReasons)
{
    // The list here is sound; the missing name alone raises the error.
    EXPECT_THROW(json::decode<Line>(R"({"topping_selections":[{"id":"t1"}]})"), DecodingError);
}

TEST(LossyList, ElementWalkReportsThePathOfTheFirstProblem)
{
    json::DecodeContext context(json::Keys::SnakeCase);
    json::PathStep step(context, CodingKey::field("items"_L1));
    // Element 0 decodes, element 1 fails because 1.5 is no whole number, element 2 lacks its id,
    // and element 3 decodes. That makes two skipped, yet only element 1 is described, under the
    // "items" step pushed above.
    const auto result = json::decodeElements<Topping>(
        QJsonDocument::fromJson(R"([{"id":"a"},{"id":"b","price":1.5},{"price":2},{"id":"d"}])").array(), context);
    EXPECT_EQ(idsOf(result.items), (QStringList{u"a"_s, u"d"_s}));
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(result.firstProblem, u"items[1].price (dataCorrupted)"_s);
    EXPECT_EQ(context.path().size(), 1); // the walk leaves the path as it found it

    // The placeholder accepts any element, null included.
    json::DecodeContext root(json::Keys::SnakeCase);
    const auto anything = json::decodeElements<json::AnyDecodable>(
        QJsonDocument::fromJson(R"([null,1,"x",[],{}])").array(), root);
    EXPECT_EQ(anything.items.size(), 5);
    EXPECT_EQ(anything.skipped, 0);
}

} // namespace
