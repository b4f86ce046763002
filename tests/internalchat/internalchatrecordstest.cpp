/*
 * Checks how chat records are read from JSON and which values are derived from them. The decoding
 * tests start from one complete page: the first reads it as it stands, and the second edits one
 * piece of its text per case and expects the whole page to decode or to throw. The remaining tests
 * build messages, rows and details in memory and pin preview text, image lists, display names,
 * equality against hash, roles, reactions and the cache round trip. No test depends on state left
 * by another.
 */
#include "internalchat/internalchatdetail.h"
#include "internalchat/internalchatsummary.h"
#include "internalchat/internalmessage.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// One page holding every part a message can carry.
const QByteArray fullPage = R"({"messages":[{"id":"m-1","chat_id":"c-1","sender_id":"u-an","type":"text",
  "content":"@Lan xem giúp","media_url":null,"reply_to":{"message_id":"m-0","sender_id":"u-lan","preview":"Ảnh",
  "deleted":false},"system":{"action":"members_added","actor_id":"u-an","target_ids":["u-binh"]},
  "reminder":{"id":"r-1","title":"Kiểm kho","fire_at":"2024-05-01T09:00:00.123+07:00","repeat_text":"Hằng ngày"},
  "created_at":"2024-05-01T10:00:00Z","reactions":[{"emoji":"👍","user_ids":["u-lan","u-binh"]}],
  "mentions":[{"user_id":"u-lan","name":"Lan"}]}],"has_more":true,
  "users":{"u-an":{"name":"An","photo_url":"https://p/an.jpg"}}})";

TEST(InternalChatRecords, APageDecodesWithEveryPart)
{
    const auto page = json::decode<InternalMessagesPage>(fullPage);
    // ASSERT, not EXPECT, because the lines below take the first message and read through its
    // optionals, which needs a message to be there.
    ASSERT_EQ(page.messages.size(), 1);
    const InternalMessage& m = page.messages.first();
    EXPECT_EQ(m.replyTo->preview, u"Ảnh"_s);
    EXPECT_EQ(m.system->targetIds, QList<QString>{u"u-binh"_s});
    // The page gives 09:00:00.123 at +07:00, so the same instant is 02:00:00.123 in UTC. Comparing
    // with milliseconds shows that neither the offset nor the fraction is dropped.
    EXPECT_EQ(m.reminder->fireAt, QDateTime::fromString(u"2024-05-01T02:00:00.123Z"_s, Qt::ISODateWithMs));
    EXPECT_FALSE(m.mediaUrl.has_value()) << "null reads as absent";
    // The page mentions u-lan and was sent by u-an, so the pair of checks shows that being the
    // sender does not count as being mentioned.
    EXPECT_TRUE(m.isMentioning(u"u-lan"_s));
    EXPECT_FALSE(m.isMentioning(u"u-an"_s));
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.users.value(u"u-an"_s).photoUrl, u"https://p/an.jpg"_s);
}

TEST(InternalChatRecords, OneBrokenFieldAnywhereFailsThePage)
{
    // Each case swaps one piece of the page's text for another. The pieces that remove a field
    // take a neighbouring comma with them, so the result is still well-formed JSON and a failure
    // comes from the field itself. For example, dropping "has_more":true, leaves "messages"
    // followed directly by "users".
    const struct {
        const char* name;
        QByteArray from;
        QByteArray to;
        bool fails;
    } cases[] = {
        {"content missing", R"("content":"@Lan xem giúp",)", "", true},
        {"content empty", R"("content":"@Lan xem giúp")", R"("content":"")", false},
        {"created_at null", R"("created_at":"2024-05-01T10:00:00Z")", R"("created_at":null)", true},
        {"a reaction without user ids", R"(,"user_ids":["u-lan","u-binh"])", "", true},
        {"a mention without a name", R"(,"name":"Lan"})", "}", true},
        {"a reminder without a title", R"("title":"Kiểm kho",)", "", true},
        {"a blank instead of T", "2024-05-01T10:00:00Z", "2024-05-01 10:00:00Z", true},
        {"a date without fractional seconds but an offset", "2024-05-01T10:00:00Z", "2024-05-01T17:00:00+07:00",
         false},
        {"deleted null", R"("media_url":null)", R"("deleted":null)", false},
        {"a user card of the wrong type", R"({"name":"An")", R"({"name":7)", true},
        {"has_more missing", R"("has_more":true,)", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that edits do not pile up and a failure belongs to the
        // named case alone.
        QByteArray page = fullPage;
        // Without this check a piece that no longer occurs in the page would leave it unchanged,
        // and the cases that expect success would pass without testing anything.
        ASSERT_TRUE(page.contains(c.from));
        page.replace(c.from, c.to);
        if (c.fails) {
            // The broken field may sit deep in a reaction, a mention or a user card, yet the error
            // must leave the decode of the whole page: a partly filled page is not accepted.
            EXPECT_THROW(json::decode<InternalMessagesPage>(page), DecodingError);
        } else {
            EXPECT_NO_THROW(json::decode<InternalMessagesPage>(page));
        }
    }
}

// The smallest message the derived values need. The id is the same on each call, so two results
// differ only by type and by what a test changes afterwards.
InternalMessage typed(const QString& type)
{
    InternalMessage m;
    m.id = u"m"_s;
    m.type = type;
    m.content = u"nội dung"_s;
    return m;
}

TEST(InternalChatRecords, PreviewTextAndImages)
{
    // Takes the message by value, applies the change to that copy and returns it, which lets a
    // case be written as one expression inside the table.
    const auto with = [](InternalMessage m, const std::function<void(InternalMessage&)>& change) {
        change(m);
        return m;
    };
    const QList<QString> three{u"a"_s, u"b"_s, u"c"_s};
    // Each case checks preview and images together because they follow different rules. A filled
    // list wins over the single address, while an empty list falls back to it: {} with "u" gives
    // {"u"}. Deleting blanks the preview but leaves the images. An address or file name that is
    // present but empty still counts as present, so an empty file name gives the bare "📎 " and not
    // the general label.
    const struct {
        const char* name;
        InternalMessage message;
        QString preview;
        QList<QString> images;
    } cases[] = {
        {"text", typed(u"text"_s), u"nội dung"_s, {}},
        {"unknown type reads as text", typed(u"sticker"_s), u"nội dung"_s, {}},
        {"image without addresses", typed(u"image"_s), u"📷 Hình ảnh"_s, {}},
        {"image with an empty list and one address",
         with(typed(u"image"_s), [](auto& m) { m.mediaUrls = QList<QString>{}, m.mediaUrl = u"u"_s; }), u"📷 Hình ảnh"_s,
         {u"u"_s}},
        {"image with an empty address", with(typed(u"image"_s), [](auto& m) { m.mediaUrl = QString(); }),
         u"📷 Hình ảnh"_s, {QString()}},
        {"three images", with(typed(u"image"_s), [&](auto& m) { m.mediaUrls = three, m.mediaUrl = u"a"_s; }),
         u"📷 3 hình ảnh"_s, three},
        {"deleted image keeps its images", with(typed(u"image"_s), [&](auto& m) { m.mediaUrls = three, m.deleted = true; }),
         QString(), three},
        {"file without a name", with(typed(u"file"_s), [](auto& m) { m.mediaUrl = u"f"_s; }), u"📎 Tệp đính kèm"_s, {}},
        {"file with an empty name", with(typed(u"file"_s), [](auto& m) { m.fileName = QString(); }), u"📎 "_s, {}},
        {"file with a name", with(typed(u"file"_s), [](auto& m) { m.fileName = u"giá.pdf"_s; }), u"📎 giá.pdf"_s, {}},
        {"reminder without its part", typed(u"reminder"_s), u"⏰ nội dung"_s, {}},
        {"reminder", with(typed(u"reminder"_s), [](auto& m) {
             m.reminder = InternalMessage::ReminderInfo();
             m.reminder->title = u"Kho"_s;
         }),
         u"⏰ Kho"_s, {}},
        {"deleted text", with(typed(u"text"_s), [](auto& m) { m.deleted = true; }), QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message.previewText(), c.preview);
        EXPECT_EQ(c.message.imageUrls(), c.images);
    }
    // An unknown type is previewed like text, and must not be taken for one of the special kinds
    // either.
    EXPECT_FALSE(typed(u"sticker"_s).isSystem());
    EXPECT_FALSE(typed(u"sticker"_s).isReminder());
    EXPECT_FALSE(typed(u"System"_s).isSystem()) << "types compare exactly";
}

TEST(InternalChatRecords, RowsAndDetails)
{
    const auto row = [](const QString& type, std::optional<QString> name) {
        InternalChatSummary r;
        r.id = u"c"_s;
        r.type = type;
        r.name = std::move(name);
        return r;
    };
    // An absent or an empty name gives way to a label chosen by the chat's type. A single blank is
    // a name like any other and is shown untrimmed.
    EXPECT_EQ(row(u"group"_s, std::nullopt).displayName(), u"Nhóm"_s);
    EXPECT_EQ(row(u"direct"_s, QString()).displayName(), u"Đồng nghiệp"_s);
    EXPECT_EQ(row(u"group"_s, u" "_s).displayName(), u" "_s);
    const InternalChatSummary plain = row(u"direct"_s, u"An"_s);
    // The row was built with no counts and no muted flag, so these accessors must turn absent
    // values into 0 and false.
    EXPECT_EQ(plain.unread(), 0);
    EXPECT_EQ(plain.mentions(), 0);
    EXPECT_FALSE(plain.isMuted());

    // Equality looks at the contents, the hash at the id. Equal rows therefore still hash alike,
    // as a hash container requires, while a row whose count changed compares as different yet
    // keeps its hash.
    InternalChatSummary other = plain;
    other.unreadCount = 4;
    EXPECT_NE(plain, other);
    EXPECT_EQ(qHash(plain), qHash(other)) << "rows hash by id alone";
    InternalMessage reacted = typed(u"text"_s);
    // Messages follow the same rule as rows: one added reaction breaks equality but leaves the
    // hash alone.
    reacted.reactions = QList<InternalMessage::Reaction>{{u"🔥"_s, {u"u-an"_s}}};
    EXPECT_NE(reacted, typed(u"text"_s));
    EXPECT_EQ(qHash(reacted), qHash(typed(u"text"_s)));

    InternalChatDetail detail;
    // A detail with no role set must not grant admin rights.
    EXPECT_FALSE(detail.isAdmin());
    detail.myRole = u"Admin"_s;
    EXPECT_FALSE(detail.isAdmin()) << "the role is compared exactly";
    detail.myRole = u"admin"_s;
    EXPECT_TRUE(detail.isAdmin());
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_TRUE((InternalChatMember{u"u"_s, u"admin"_s, u"An"_s, {}, {}}.isAdmin()));
}

TEST(InternalChatRecords, MyReactionIsTheEarliestEntry)
{
    InternalMessage m = typed(u"text"_s);
    EXPECT_FALSE(m.myReaction(u"u-lan"_s));
    // u-lan stands in the second and third entries but not in the first. The answer is the second,
    // 👍, so the search skips entries without the user and stops at the first match in list order.
    m.reactions = QList<InternalMessage::Reaction>{
        {u"😂"_s, {u"u-an"_s}}, {u"👍"_s, {u"u-an"_s, u"u-lan"_s}}, {u"🔥"_s, {u"u-lan"_s}}};
    EXPECT_EQ(m.myReaction(u"u-lan"_s), u"👍"_s);
    EXPECT_FALSE(m.myReaction(u"u-binh"_s));
}

TEST(InternalChatRecords, ThePaletteAndTheCacheForm)
{
    // The list comparison fixes the order as well as the contents. The heart is two code points,
    // U+2764 and U+FE0F; leaving out the second would make a different string.
    EXPECT_EQ(InternalReaction::palette(),
              (QList<QString>{QString::fromUcs4(U"\U0001F44D"), QString::fromUcs4(U"\u2764\uFE0F"),
                              QString::fromUcs4(U"\U0001F602"), QString::fromUcs4(U"\U0001F62E"),
                              QString::fromUcs4(U"\U0001F622"), QString::fromUcs4(U"\U0001F64F"),
                              QString::fromUcs4(U"\U0001F525"), QString::fromUcs4(U"\U0001F389")}));

    // The list cache writes rows with their field names; absent values are left out, not null.
    InternalChatSummary row;
    row.id = u"c-1"_s;
    row.type = u"group"_s;
    row.unreadCount = 2;
    row.lastMessageAt = QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC);
    const QByteArray cached = json::encode(QList<InternalChatSummary>{row}, json::Keys::CacheFile);
    // A plain substring search is enough, since none of the values set on the row contains these
    // letters.
    EXPECT_FALSE(cached.contains("null"));
    // Reading must use the same key form as writing. The time is a whole second in UTC, so the row
    // can come back equal without depending on how fractions are stored.
    EXPECT_EQ(json::decode<QList<InternalChatSummary>>(cached, json::Keys::CacheFile), QList<InternalChatSummary>{row});
}

} // namespace
