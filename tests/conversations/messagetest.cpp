/*
 * Fixes how messages, their metadata and reactions are read from JSON, how they are written back
 * for the cache, and what is derived from them. The tables pair a named input with its expected
 * result, and SCOPED_TRACE puts that name into a failure. Message cases compare whole records
 * built from defaults(), so a field that changes by accident fails a case that was about another
 * one. The fallback cases and the failing ones belong together: they draw the line between a field
 * that may be lost and one that rejects the message.
 */
#include "conversations/message.h"
#include "foundation/errorreporting.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// The same instant as the created_at text in messageJson, so the two have to be changed together.
const QDateTime created(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);

// A message with its two required keys and the given extra fields.
QByteArray messageJson(const QByteArray& extra)
{
    // The extra text is a bare list of members without braces. The comma is added only when there
    // is something to follow it, since a trailing comma would make the JSON invalid.
    return R"({"id":"m1","created_at":"2024-05-01T10:00:00Z")" + (extra.isEmpty() ? "" : "," + extra) + "}";
}

// The message every lenient case starts from: id and time only, everything else at its default.
Message defaults()
{
    Message m;
    m.id = u"m1"_s;
    m.createdAt = created;
    return m;
}

TEST(MessageRecord, ARealMessageDecodes)
{
    const auto m = json::decode<Message>(messageJson(
        R"("conversation_id":"c1","sender_type":"agent","content":"Dạ còn ạ","message_type":"image",)"
        R"("media_url":"https://cdn/x.jpg","status":"delivered","metadata":{"sender_name":"Lan",)"
        R"("reply_to_preview":"Còn hàng không?","reply_to_sender_name":"Hoa","bank_tx":{"amount":150000},)"
        R"("order":{"id":"o1","order_number":"DH-0001"}},"reactions":[{"icon":"/-heart","reactor_name":"Hoa"}])"));
    Message expected = defaults();
    expected.conversationId = u"c1"_s;
    expected.senderType = SenderType::Agent;
    expected.content = u"Dạ còn ạ"_s;
    expected.messageType = u"image"_s;
    expected.mediaUrl = u"https://cdn/x.jpg"_s;
    expected.status = MessageStatus::Delivered;
    // The values are given by position: sender name, reply preview, reply sender, bank amount,
    // order id, order number. The amount comes from the nested bank_tx object, and the order
    // fields from order.
    expected.metadata = MessageMetadata{u"Lan"_s, u"Còn hàng không?"_s, u"Hoa"_s, 150000.0, u"o1"_s, u"DH-0001"_s};
    expected.reactions = {MessageReaction{u"/-heart"_s, u"Hoa"_s}};
    EXPECT_EQ(m, expected);
    EXPECT_TRUE(m.isFromAgent());
    EXPECT_TRUE(m.isImage());
}

// Every field but id and created_at falls back to its default instead of failing the message.
TEST(MessageRecord, MalformedFieldsFallBackToDefaults)
{
    const struct {
        const char* name;
        QByteArray extra;
        std::function<void(Message&)> expect; // what differs from defaults()
    } cases[] = {
        {"nothing but id and time", "", {}},
        {"nulls everywhere",
         R"("conversation_id":null,"sender_type":null,"content":null,"message_type":null,"media_url":null,)"
         R"("status":null,"metadata":null,"reactions":null)",
         {}},
        {"sender type outside the set reads as the contact", R"("sender_type":"bot")", {}},
        {"sender type in other letter case", R"("sender_type":"Agent")", {}},
        {"status outside the set gives no status", R"("status":"seen","sender_type":"agent")",
         [](Message& m) { m.senderType = SenderType::Agent; }},
        {"wrong types", R"("conversation_id":7,"content":{"text":"x"},"message_type":1,"media_url":[],"status":3)", {}},
        {"metadata that is a string", R"("metadata":"vip")", {}},
        {"metadata that is an empty object", R"("metadata":{})", [](Message& m) { m.metadata = MessageMetadata{}; }},
        {"one reaction without icon drops them all",
         R"("reactions":[{"icon":":>"},{"reactor_name":"Hoa"},{"icon":"/-heart"}])", {}},
        {"a null reaction drops them all", R"("reactions":[{"icon":":>"},null])", {}},
        {"reactions that are not a list", R"("reactions":{"icon":":>"})", {}},
        {"a good field survives its broken neighbours", R"("content":"Chào","message_type":false,"status":"read")",
         [](Message& m) {
             // Only the two good fields are set, so the message_type sent as false has to come out
             // as the default type.
             m.content = u"Chào"_s;
             m.status = MessageStatus::Read;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message expected = defaults();
        // Rows that expect plain defaults leave the function empty, and calling an empty
        // std::function would throw.
        if (c.expect)
            c.expect(expected);
        EXPECT_EQ(json::decode<Message>(messageJson(c.extra)), expected);
    }
}

TEST(MessageRecord, OnlyIdAndTimeFailTheMessage)
{
    const struct {
        const char* name;
        QByteArray json;
        // The text is the path of the failing field followed by the kind of error, with the
        // field's C++ name and not the JSON key. A missing key is reported against the enclosing
        // object, whose path is empty at the top level, hence the leading dot. When the whole
        // value has the wrong type there is no path at all, and the text starts with a space.
        QString described;
    } cases[] = {
        {"no time", R"({"id":"m1","content":"x"})", u".createdAt (keyNotFound)"_s},
        {"unreadable time", R"({"id":"m1","created_at":"hôm qua"})", u"createdAt (dataCorrupted)"_s},
        {"time as a number", R"({"id":"m1","created_at":1714557600})", u"createdAt (typeMismatch String)"_s},
        {"no id", R"({"created_at":"2024-05-01T10:00:00Z"})", u".id (keyNotFound)"_s},
        {"id as a number", R"({"id":5,"created_at":"2024-05-01T10:00:00Z"})", u"id (typeMismatch String)"_s},
        {"not an object", R"("m1")", u" (typeMismatch Dictionary<String, Any>)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json::decode<Message>(c.json);
            // Reached only when decoding did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(ErrorReporting::describe(e), c.described);
        }
    }
}

TEST(MessageMetadata, BankAmountAndOrderPrecedence)
{
    const struct {
        const char* name;
        QByteArray json;
        // bank_tx is decoded as a unit and wins as soon as that works, even when it holds no
        // amount: {} beside a casso amount of 150000 gives no amount. If it is absent, null, not
        // an object or carries its amount as text, casso is used instead.
        std::optional<double> bankAmount;
        // The order too is taken or dropped as a unit. An id sent as 42 loses the number DH-1 with
        // it, whereas an id that is simply absent leaves the number in place.
        std::optional<QString> orderId;
        std::optional<QString> orderNumber;
    } cases[] = {
        {"bank_tx amount", R"({"bank_tx":{"amount":250000.5}})", 250000.5, {}, {}},
        {"an integer amount reads as a double", R"({"bank_tx":{"amount":200000}})", 200000.0, {}, {}},
        {"an empty bank_tx wins over casso", R"({"bank_tx":{},"casso":{"amount":150000}})", std::nullopt, {}, {}},
        {"casso when bank_tx is absent", R"({"casso":{"amount":150000}})", 150000.0, {}, {}},
        {"casso when bank_tx is null", R"({"bank_tx":null,"casso":{"amount":150000}})", 150000.0, {}, {}},
        {"casso when the bank_tx amount is text", R"({"bank_tx":{"amount":"99"},"casso":{"amount":150000}})", 150000.0,
         {}, {}},
        {"casso when bank_tx is not an object", R"({"bank_tx":[1],"casso":{"amount":1}})", 1.0, {}, {}},
        {"neither decodes", R"({"bank_tx":"x","casso":{"amount":"y"}})", std::nullopt, {}, {}},
        {"an order", R"({"order":{"id":"o1","order_number":"DH-1"}})", std::nullopt, u"o1"_s, u"DH-1"_s},
        {"an order id sent as a number drops the whole order", R"({"order":{"id":42,"order_number":"DH-1"}})",
         std::nullopt, {}, {}},
        {"an order number alone", R"({"order":{"order_number":"DH-1"}})", std::nullopt, {}, u"DH-1"_s},
        {"a broken order leaves the amount alone", R"({"order":"o1","casso":{"amount":5}})", 5.0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = json::decode<MessageMetadata>(c.json);
        // An exact comparison of doubles works here because all the amounts, 250000.5 included,
        // can be represented without rounding.
        EXPECT_EQ(m.bankAmount, c.bankAmount);
        EXPECT_EQ(m.orderId, c.orderId);
        EXPECT_EQ(m.orderNumber, c.orderNumber);
    }

    // Unlike the order, the names are read one by one: two of the wrong type become empty and the
    // preview between them survives.
    const auto names = json::decode<MessageMetadata>(R"({"sender_name":1,"reply_to_preview":"Dạ","reply_to_sender_name":[]})");
    EXPECT_EQ(names, (MessageMetadata{std::nullopt, u"Dạ"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

// The chat cache stores messages with their field names; isPending never travels.
TEST(MessageRecord, RoundTripsThroughTheChatCache)
{
    Message full = defaults();
    full.conversationId = u"c1"_s;
    full.senderType = SenderType::Agent;
    full.content = u"Dạ"_s;
    full.messageType = u"image"_s;
    // Present but empty, which must come back as present and not as a missing URL, because
    // isImage() tells the two apart.
    full.mediaUrl = QString();
    full.status = MessageStatus::Failed;
    // This is 03:00:00.250 in UTC. QDateTime compares instants, so the result may come back with
    // another offset, but losing the 250 milliseconds would break the equality.
    full.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::OffsetFromUTC, 7 * 3600);
    full.metadata = MessageMetadata{u"Lan"_s, u"a"_s, u"b"_s, 1.5, u"o1"_s, u"DH-1"_s};
    // One reaction without a name and one with a name cover both forms of the optional field.
    full.reactions = {MessageReaction{u":>"_s, std::nullopt}, MessageReaction{u"/-weak"_s, u"An"_s}};

    // Writing and reading have to use the same key style. The defaults go through as well, to show
    // that absent values stay absent.
    for (const json::Keys keys : {json::Keys::FieldNames, json::Keys::SnakeCase}) {
        EXPECT_EQ(json::decode<Message>(json::encode(full, keys), keys), full);
        EXPECT_EQ(json::decode<Message>(json::encode(defaults(), keys), keys), defaults());
    }

    Message pending = full;
    pending.isPending = true;
    const QByteArray cached = json::encode(pending, json::Keys::FieldNames);
    EXPECT_FALSE(cached.contains("isPending") || cached.contains("pending"));
    EXPECT_EQ(json::decode<Message>(cached, json::Keys::FieldNames), full);
    // Shows that the pending flag takes part in the comparison. Without that, the equality with
    // full just above would not prove that the flag was left out of the cache.
    EXPECT_NE(pending, full);

    // The exact bytes matter: keys in alphabetical order, the time in UTC with milliseconds, and
    // optional fields without a value left out instead of written as null. The empty content and
    // the empty reaction list are still written.
    EXPECT_EQ(json::encode(defaults(), json::Keys::FieldNames),
              R"({"content":"","createdAt":"2024-05-01T10:00:00.000Z","id":"m1","messageType":"text",)"
              R"("reactions":[],"senderType":"contact"})");

    // An order number without its order id has nowhere to go.
    MessageMetadata numberOnly;
    numberOnly.orderNumber = u"DH-1"_s;
    EXPECT_EQ(json::decode<MessageMetadata>(json::encode(numberOnly, json::Keys::FieldNames), json::Keys::FieldNames),
              MessageMetadata{});
    MessageMetadata bank;
    bank.bankAmount = 150000;
    // The record keeps one amount without its source, so an amount read from casso is also written
    // as bank_tx. A whole double is written without a fraction.
    EXPECT_EQ(json::encode(bank, json::Keys::SnakeCase), R"({"bank_tx":{"amount":150000}})");
}

TEST(MessageRecord, AgentAndImageTests)
{
    // An image needs the exact type text and a URL that is present. An empty URL is enough, a
    // missing one is not, and upper case does not match.
    const struct {
        const char* name;
        QByteArray extra;
        bool fromAgent;
        bool image;
    } cases[] = {
        {"an agent's image", R"("sender_type":"agent","message_type":"image","media_url":"https://x")", true, true},
        {"an image with an empty URL", R"("message_type":"image","media_url":"")", false, true},
        {"an image without URL", R"("message_type":"image")", false, false},
        {"the type in upper case", R"("message_type":"IMAGE","media_url":"https://x")", false, false},
        {"a file", R"("message_type":"file","media_url":"https://x")", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = json::decode<Message>(messageJson(c.extra));
        EXPECT_EQ(m.isFromAgent(), c.fromAgent);
        EXPECT_EQ(m.isImage(), c.image);
    }
}

TEST(MessageReaction, EmojiAndGrouping)
{
    const QString heart = u"\u2764\uFE0F"_s;
    // The same heart without the U+FE0F variation selector. The strings differ although they may
    // look alike on screen, and the grouping cases below rely on that.
    const QString bareHeart = u"\u2764"_s;
    const QString thumbsUp = u"\U0001F44D"_s;
    const QString grin = u"\U0001F606"_s;

    // Known codes turn into their emoji, matched by exact case. Everything else comes back
    // unchanged: /-HEART stays as it is, as do an icon that is already an emoji and an empty one.
    const struct {
        QString icon;
        QString emoji;
    } codes[] = {
        {u"/-heart"_s, heart},          {u"/-strong"_s, thumbsUp},        {u":>"_s, grin},
        {u":o"_s, u"\U0001F62E"_s},     {u":-(("_s, u"\U0001F622"_s},     {u":-h"_s, u"\U0001F621"_s},
        {u";xx"_s, u"\U0001F60D"_s},    {u"/-weak"_s, u"\U0001F44E"_s},   {u"/-HEART"_s, u"/-HEART"_s},
        {u"\U0001F525"_s, u"\U0001F525"_s}, {QString(), QString()},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.icon.toStdString());
        EXPECT_EQ((MessageReaction{c.icon, std::nullopt}.emoji()), c.emoji);
    }

    // Names are left empty because the expected groups hold only an emoji and its count.
    const auto reactions = [](std::initializer_list<QString> icons) {
        QList<MessageReaction> out;
        for (const QString& icon : icons)
            out.append(MessageReaction{icon, std::nullopt});
        return out;
    };
    using Groups = QList<std::pair<QString, int>>;
    const struct {
        const char* name;
        QList<MessageReaction> reactions;
        Groups expected;
    } groups[] = {
        {"first seen first", reactions({u"/-heart"_s, u"/-strong"_s, u"/-heart"_s, u":>"_s}),
         Groups{{heart, 2}, {thumbsUp, 1}, {grin, 1}}},
        {"a larger later group does not move ahead", reactions({u":>"_s, u"/-strong"_s, u"/-strong"_s}),
         Groups{{grin, 1}, {thumbsUp, 2}}},
        {"a code and its emoji are one group", reactions({heart, u"/-heart"_s}), Groups{{heart, 2}}},
        {"the heart without variation selector is its own group", reactions({u"/-heart"_s, bareHeart, heart}),
         Groups{{heart, 2}, {bareHeart, 1}}},
        {"none", {}, Groups{}},
    };
    for (const auto& c : groups) {
        SCOPED_TRACE(c.name);
        // Icons are turned into emoji first and then counted, in the order of first appearance.
        // For heart, strong, heart, :> the heart opens a group, the thumb a second, the next heart
        // raises the first to 2, and the grin comes last. The comparison includes the order, so
        // sorting by size would fail the second case.
        EXPECT_EQ(MessageReaction::grouped(c.reactions), c.expected);
    }
}

} // namespace
