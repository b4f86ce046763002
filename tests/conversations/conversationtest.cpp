/*
 * Fixes how conversation and upload records are read from JSON, compared, hashed and written back.
 * Failures are checked as short texts naming the field and the kind of error, so a table row can
 * hold the whole expectation. Two key styles are in play: the service's snake_case names by
 * default, and the records' own field names for the list cache. Text written in one style has to
 * be read back in the same one.
 */
#include "conversations/conversation.h"
#include "chat/uploadresult.h"
#include "foundation/errorreporting.h"
#include "testsupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Describes why decoding fails. Success gives an empty string, which matches none of the expected
// texts, so input that is wrongly accepted fails its row.
template<typename T>
QString failureOf(const QByteArray& json)
{
    try {
        json::decode<T>(json);
    } catch (const DecodingError& e) {
        return ErrorReporting::describe(e);
    }
    return {};
}

// Adds fields to the two required ones. The argument is bare members without braces or a leading
// comma: "unread_count":1 gives {"id":"c1","status":"open","unread_count":1}, and an empty
// argument adds no comma, which would break the JSON.
Conversation conversation(const QByteArray& extra)
{
    return json::decode<Conversation>(R"({"id":"c1","status":"open")" + (extra.isEmpty() ? "" : "," + extra) + "}");
}

TEST(ConversationRecord, ARealConversationDecodes)
{
    // The input ends with an assignee that none of the checks reads; an unknown key must not stop
    // decoding.
    const auto c = json::decode<Conversation>(
        R"({"id":"c1","status":"pending","channel_id":"ch-9","channel_type":"zalo_oa","channel_name":"Zalo Tiệm Lan",)"
        R"("contact_id":"k-3","contact_name":"Chị Hoa","contact_avatar":"https://x/a.jpg","contact_phone":"0901234567",)"
        R"("contact_is_group":false,"customer_id":"cus-1","last_message":"Còn hàng không em?","last_message_type":"text",)"
        R"("last_message_at":"2024-05-01T10:00:00.123+07:00","unread_count":3,"assignee":{"id":"u"}})");
    EXPECT_EQ(c.status, ConversationStatus::Pending);
    EXPECT_EQ(c.channelType, u"zalo_oa"_s);
    EXPECT_EQ(c.contactIsGroup, false);
    // 10:00:00.123 at +07:00 is 03:00:00.123 in UTC; the milliseconds are kept.
    EXPECT_EQ(c.lastMessageAt, QDateTime(QDate(2024, 5, 1), QTime(3, 0, 0, 123), Qt::UTC));
    EXPECT_EQ(c.unread(), 3);
    EXPECT_EQ(c.displayName(), u"Chị Hoa"_s);

    const auto bare = conversation("");
    EXPECT_EQ(bare.unread(), 0);
    // An explicit null counts the same as a missing key.
    EXPECT_EQ(conversation(R"("unread_count":null,"contact_name":null)"), bare);
}

// A bad optional field fails the whole record instead of being dropped. In the expected texts a
// missing key has a dot before it, as in ".id", while a present but unusable value has none, and
// names appear as unreadCount, not unread_count.
TEST(ConversationRecord, DecodingIsStrict)
{
    const struct {
        const char* name;
        QByteArray json;
        QString described;
    } cases[] = {
        {"status outside the set", R"({"id":"c","status":"closed"})", u"status (dataCorrupted)"_s},
        {"status in other letter case", R"({"id":"c","status":"Open"})", u"status (dataCorrupted)"_s},
        {"no status", R"({"id":"c"})", u".status (keyNotFound)"_s},
        {"no id", R"({"status":"open"})", u".id (keyNotFound)"_s},
        {"unread count as text", R"({"id":"c","status":"open","unread_count":"3"})", u"unreadCount (typeMismatch Int)"_s},
        {"unreadable time", R"({"id":"c","status":"open","last_message_at":"01/05/2024"})",
         u"lastMessageAt (dataCorrupted)"_s},
        {"time without zone", R"({"id":"c","status":"open","last_message_at":"2024-05-01T10:00:00"})",
         u"lastMessageAt (dataCorrupted)"_s},
        {"contact name as a number", R"({"id":"c","status":"open","contact_name":12})",
         u"contactName (typeMismatch String)"_s},
        {"group flag as text", R"({"id":"c","status":"open","contact_is_group":"no"})",
         u"contactIsGroup (typeMismatch Bool)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<Conversation>(c.json), c.described);
    }
}

// Only an empty or missing name gives way to the phone; spaces are not trimmed. The fixed title
// appears only when there is no phone at all, so an empty phone yields an empty name.
TEST(ConversationRecord, DisplayName)
{
    const struct {
        const char* name;
        QByteArray fields;
        QString expected;
    } cases[] = {
        {"the contact name", R"("contact_name":"Anh Tú","contact_phone":"0909")", u"Anh Tú"_s},
        {"empty name falls back to the phone", R"("contact_name":"","contact_phone":"0909")", u"0909"_s},
        {"a name of spaces is shown as it is", R"("contact_name":"  ","contact_phone":"0909")", u"  "_s},
        {"no name and an empty phone", R"("contact_phone":"")", QString()},
        {"neither", R"("contact_name":"")", u"Khách hàng"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conversation(c.fields).displayName(), c.expected);
    }
}

// Equal records must hash alike, but the reverse need not hold. Leaving the other fields out of
// the hash keeps that rule.
TEST(ConversationRecord, EqualityCoversEveryFieldWhileTheHashFollowsTheId)
{
    Conversation a = conversation(R"("unread_count":1,"contact_name":"Hoa")");
    Conversation b = a;
    b.unreadCount = 4;
    b.status = ConversationStatus::Resolved;
    EXPECT_NE(a, b);
    EXPECT_EQ(qHash(a, 3), qHash(b, 3));
    // Both share a hash, yet the set keeps two entries because equality decides in the end.
    QSet<Conversation> set{a, b};
    EXPECT_EQ(set.size(), 2);
}

// The inbox list cache writes conversations with their field names.
TEST(ConversationRecord, RoundTripsThroughTheListCache)
{
    const auto full = json::decode<Conversation>(
        R"({"id":"c1","status":"resolved","channel_id":"ch","channel_type":"facebook","channel_name":"Trang",)"
        R"("contact_id":"k","contact_name":"Hoa","contact_avatar":"a","contact_phone":"09","contact_is_group":true,)"
        R"("customer_id":"cu","last_message":"Dạ","last_message_type":"image","last_message_at":"2024-05-01T10:00:00Z",)"
        R"("unread_count":2})");
    // One record with its optional fields filled and one with none, so both writing and omitting
    // them are covered.
    for (const Conversation& c : {full, conversation("")}) {
        const QByteArray cached = json::encode(c, json::Keys::FieldNames);
        EXPECT_EQ(json::decode<Conversation>(cached, json::Keys::FieldNames), c) << cached.toStdString();
    }
    // Absent fields are left out of the text, not written as null.
    EXPECT_EQ(json::encode(conversation(""), json::Keys::FieldNames), R"({"id":"c1","status":"open"})");
}

TEST(ConversationRecord, StatusesKnowTheirTitlesAndRawValues)
{
    const struct {
        ConversationStatus status;
        QString raw;
        QString title;
    } cases[] = {
        {ConversationStatus::Open, u"open"_s, u"Đang mở"_s},
        {ConversationStatus::Pending, u"pending"_s, u"Đang chờ"_s},
        {ConversationStatus::Resolved, u"resolved"_s, u"Đã giải quyết"_s},
    };
    // Checked before the loop, which uses one index for both arrays. A status added to the list
    // without a row here stops the test.
    ASSERT_EQ(std::size(allConversationStatuses), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allConversationStatuses[i], cases[i].status);
        EXPECT_EQ(json::rawValue(cases[i].status), cases[i].raw);
        EXPECT_EQ(json::fromRawValue<ConversationStatus>(cases[i].raw), cases[i].status);
        EXPECT_EQ(title(cases[i].status), cases[i].title);
    }
    // Raw values are matched by exact letter case; an unknown one gives no value and does not
    // throw.
    EXPECT_EQ(json::fromRawValue<ConversationStatus>(u"OPEN"), std::nullopt);
}

// Only the address is required. A missing url and a null url are different errors, and a size must
// be a whole JSON number: "2048" has the wrong type, while 20.5 is a number that does not fit.
TEST(UploadResultRecord, DecodesStrictly)
{
    EXPECT_EQ(json::decode<UploadResult>(R"({"url":"https://cdn/x.jpg","name":"x.jpg","type":"image/jpeg","size":2048})"),
              (UploadResult{u"https://cdn/x.jpg"_s, u"x.jpg"_s, u"image/jpeg"_s, 2048}));
    EXPECT_EQ(json::decode<UploadResult>(R"({"url":"u","name":null})"), (UploadResult{u"u"_s, {}, {}, {}}));

    const struct {
        QByteArray json;
        QString described;
    } failing[] = {
        {R"({"name":"x.jpg"})", u".url (keyNotFound)"_s},
        {R"({"url":"u","size":"2048"})", u"size (typeMismatch Int)"_s},
        {R"({"url":"u","size":20.5})", u"size (dataCorrupted)"_s},
        {R"({"url":null})", u"url (valueNotFound String)"_s},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.json.toStdString());
        EXPECT_EQ(failureOf<UploadResult>(c.json), c.described);
    }
}

} // namespace
