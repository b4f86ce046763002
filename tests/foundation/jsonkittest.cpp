/*
 * Decodes and encodes small records through json::decode() and json::encode(), guided by the field
 * list that each record declares in fields(). The same list serves both directions, with keys
 * either converted to snake case or kept as the field names. The tests fix how strict decoding is
 * and the exact text that describes a failure, including the path to the bad value. Price sits
 * inside Item and Item inside Order, so these paths can run several levels deep.
 */
#include "foundation/errorreporting.h"
#include "foundation/json.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

struct Price {
    double amount = 0;
    // Being optional, it may be absent when decoding and is left out when encoding an empty value.
    std::optional<QString> currency;
    bool operator==(const Price&) const = default;
    // Pairs each key with a pointer to its member. A member missing from this list would be
    // neither read nor written.
    static constexpr auto fields()
    {
        return std::tuple{json::field("amount", &Price::amount), json::field("currency", &Price::currency)};
    }
};

struct Item {
    QString name;
    qint64 quantity = 0;
    Price price;
    bool operator==(const Item&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &Item::name), json::field("quantity", &Item::quantity),
                          json::field("price", &Item::price)};
    }
};

struct Order {
    QString id;
    QDateTime createdAt;
    QList<Item> items;
    // Listed as defaulted: an absent key keeps this value, but a value of the wrong type is still
    // a failure.
    QString note = u"-"_s;
    // Listed as lenient: even a value of the wrong type, such as a list, does not fail the record.
    QString channel = u"unknown"_s;
    // Kept as plain text and not parsed as a date, so "x" is accepted.
    std::optional<QString> lastMessageAt;
    bool operator==(const Order&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Order::id), json::field("createdAt", &Order::createdAt),
                          json::field("items", &Order::items), json::defaulted("note", &Order::note),
                          json::lenient("channel", &Order::channel),
                          json::field("lastMessageAt", &Order::lastMessageAt)};
    }
};

// Decodes and returns the description of the failure, or "ok".
template<typename T>
QString failureOf(const char* body)
{
    try {
        json::decode<T>(QByteArray(body));
        return u"ok"_s;
    } catch (const DecodingError& e) {
        // Turns the failure into its path followed by its kind in brackets, which the tests
        // compare word for word.
        return ErrorReporting::describe(e);
    }
}

} // namespace

TEST(JsonKit, DecodesARealisticRecordWithSnakeCaseKeys)
{
    // Leaves out note, channel and currency on purpose, to show that none of them is required.
    const auto order = json::decode<Order>(R"({"id":"o1","created_at":"2024-05-01T10:00:00.250Z",
        "items":[{"name":"Trà sữa","quantity":2,"price":{"amount":35000}}],"last_message_at":"x"})");
    EXPECT_EQ(order.id, u"o1"_s);
    EXPECT_EQ(order.createdAt, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::UTC));
    ASSERT_EQ(order.items.size(), 1);
    EXPECT_EQ(order.items[0].price.amount, 35000);
    EXPECT_FALSE(order.items[0].price.currency.has_value());
    EXPECT_EQ(order.note, u"-"_s);
    EXPECT_EQ(order.lastMessageAt, u"x"_s);
}

TEST(JsonKit, FailuresDescribeTheirPathAndKind)
{
    // A missing key is put after the path of its container with a dot, so at the root it reads
    // ".id". A value that is present but wrong has a path of its own, "id". Paths use the field
    // names, so created_at in the body appears as createdAt.
    const struct {
        const char* name;
        const char* body;
        // For a failure of the whole body the path is empty, so the description begins with the
        // space before the bracket.
        QString description;
    } cases[] = {
        {"missing key at the root", R"({"created_at":"2024-05-01T10:00:00Z","items":[]})", u".id (keyNotFound)"_s},
        {"missing key under a list position",
         R"({"id":"o","created_at":"2024-05-01T10:00:00Z","items":[{"quantity":1,"price":{"amount":1}}]})",
         u"items[0].name (keyNotFound)"_s},
        {"type mismatch deep down",
         R"({"id":"o","created_at":"2024-05-01T10:00:00Z","items":[{"name":"a","quantity":1,"price":{"amount":1}},
            {"name":"b","quantity":1,"price":{"amount":1}},{"name":"c","quantity":1,"price":{"amount":1,"currency":5}}]})",
         u"items[2].price.currency (typeMismatch String)"_s},
        {"null in a required field", R"({"id":null,"created_at":"2024-05-01T10:00:00Z","items":[]})",
         u"id (valueNotFound String)"_s},
        {"fraction in an integer",
         R"({"id":"o","created_at":"2024-05-01T10:00:00Z","items":[{"name":"a","quantity":1.5,"price":{"amount":1}}]})",
         u"items[0].quantity (dataCorrupted)"_s},
        {"date without a time", R"({"id":"o","created_at":"2024-05-01","items":[]})", u"createdAt (dataCorrupted)"_s},
        {"number in a date field", R"({"id":"o","created_at":12,"items":[]})", u"createdAt (typeMismatch String)"_s},
        {"wrong type in a defaulted field keeps failing",
         R"({"id":"o","created_at":"2024-05-01T10:00:00Z","items":[],"note":3})", u"note (typeMismatch String)"_s},
        {"wrong type in a lenient field is tolerated",
         R"({"id":"o","created_at":"2024-05-01T10:00:00Z","items":[],"channel":[1]})", u"ok"_s},
        {"not JSON at all", "<html>", u" (dataCorrupted)"_s},
        {"empty body", "", u" (dataCorrupted)"_s},
        {"an array where an object belongs", "[]", u" (typeMismatch Dictionary<String, Any>)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<Order>(c.body), c.description);
    }
}

TEST(JsonKit, PathsThatStartWithAPositionStartWithABracket)
{
    // The root list has no name, so position 0 opens the path and the field follows after a dot.
    EXPECT_EQ(failureOf<QList<Item>>(R"([{"name":"a","quantity":"x","price":{"amount":1}}])"),
              u"[0].quantity (typeMismatch Int)"_s);
}

TEST(JsonKit, InternetDatesAreStrict)
{
    const auto instant = [](const char* text) -> std::optional<QDateTime> {
        return json::parseInternetDateTime(QString::fromLatin1(text));
    };
    // 17:00 at seven hours ahead of UTC is 10:00 UTC, so both texts name the same instant.
    EXPECT_EQ(instant("2024-05-01T10:00:00Z"), instant("2024-05-01T17:00:00+07:00"));
    EXPECT_EQ(instant("2024-05-01T10:00:00.250Z")->time().msec(), 250);
    // The offset is behind UTC, so 10:00 plus 2:30 gives 12:30, and the six digits of the fraction
    // are kept as 123 ms.
    EXPECT_EQ(instant("2024-05-01T10:00:00.123456-02:30"),
              QDateTime(QDate(2024, 5, 1), QTime(12, 30, 0, 123), Qt::UTC));
    // In turn these lack a time, are empty, lack a zone, have a space for the T, a month 13, a dot
    // without digits, no seconds, an offset without its colon, and text after the end.
    for (const char* bad : {"2024-05-01", "", "2024-05-01T10:00:00", "2024-05-01 10:00:00Z", "2024-13-01T10:00:00Z",
                            "2024-05-01T10:00:00.Z", "2024-05-01T10:00Z", "2024-05-01T10:00:00+0700",
                            "2024-05-01T10:00:00Zjunk"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(instant(bad).has_value());
    }
}

TEST(JsonKit, TheBadDateTextIsKeptInTheFailure)
{
    try {
        json::decode<Order>(R"({"id":"o","created_at":"","items":[]})");
        // FAIL() records the failure and leaves the test, so a text that decodes after all cannot
        // pass unnoticed.
        FAIL() << "expected a failure";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.debugDescription(), u"Ngày không hợp lệ: "_s);
    }
}

TEST(JsonKit, OwnFilesRoundTripWithFieldNames)
{
    // note and channel keep their defaults and must survive the round trip as well, since the
    // comparison covers all members.
    Order order;
    order.id = u"o/1"_s;
    order.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::UTC);
    order.items = {Item{u"Cà phê"_s, 1, Price{29000.5, u"VND"_s}}};
    order.lastMessageAt = u"now"_s;

    const QByteArray file = json::encode(order, json::Keys::FieldNames);
    EXPECT_TRUE(file.contains("\"createdAt\":\"2024-05-01T10:00:00.250Z\"")) << file.constData();
    // The file has to be read with the same key style it was written with.
    EXPECT_EQ(json::decode<Order>(file, json::Keys::FieldNames), order);

    const QByteArray wire = json::encode(order, json::Keys::SnakeCase);
    EXPECT_TRUE(wire.contains("\"last_message_at\"")) << wire.constData();
    // Without a key style, decode() reads the snake case form.
    EXPECT_EQ(json::decode<Order>(wire), order);
}

TEST(JsonKit, AbsentOptionalsAreLeftOutWhenEncoding)
{
    const QByteArray out = json::encode(Price{1, std::nullopt});
    // The empty currency leaves no key at all, not a null, and the double 1 is written without a
    // fraction.
    EXPECT_EQ(out, QByteArray(R"({"amount":1})"));
}

TEST(JsonKit, BareTopLevelValuesDecode)
{
    EXPECT_EQ(json::decode<qint64>("42"), 42);
    EXPECT_EQ(json::decode<QString>(R"("xin chào")"), u"xin chào"_s);
    // The text must hold exactly one value; the rest after 42 is an error and is not ignored.
    EXPECT_THROW(json::decode<qint64>("42 43"), DecodingError);
}
