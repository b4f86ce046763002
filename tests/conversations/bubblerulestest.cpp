/*
 * Checks the rules that turn a message into what its bubble shows: the kind of body, the cut text,
 * file labels, reactions, footers and reply texts. The rules are called without an object, so
 * there is no fixture, and each test builds the messages or values it needs. Most messages come
 * from make(), and tests that need metadata, a status or a sender set it afterwards. Table cases
 * are traced by name, so a failure tells which row broke.
 */
#include "conversations/messagebubblerules.h"
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using Rules = MessageBubbleRules;

namespace {

// Without a media argument mediaUrl stays empty, which differs from an address that is present but
// unusable; the body rules are tested with both.
Message make(QString type, QString content = {}, std::optional<QString> media = std::nullopt)
{
    Message m;
    m.id = u"m1"_s;
    m.messageType = std::move(type);
    m.content = std::move(content);
    m.mediaUrl = std::move(media);
    return m;
}

TEST(MessageBubbleRules, Bodies)
{
    // The type stays text, so the amount alone decides between a card and plain text. The optional
    // metadata must be filled before a field is written through it.
    const auto bank = [](double amount) {
        Message m = make(u"text"_s, u"Nhận tiền"_s);
        m.metadata = MessageMetadata{};
        m.metadata->bankAmount = amount;
        return m;
    };
    struct Case {
        const char* name;
        Message message;
        Rules::Body expected;
    };
    // A media type keeps its own body only with a usable address. A missing one, an unparsable one
    // and the file and javascript schemes all fall back to Text, as does an unknown type.
    const Case cases[] = {
        {"picture", make(u"image"_s, {}, u"https://cdn.example/a.jpg"_s), Rules::Body::Picture},
        {"picture without address", make(u"image"_s, u"[Hình ảnh]"_s), Rules::Body::Text},
        {"unparsable picture address", make(u"image"_s, u"x"_s, u"http://exa mple/[a"_s), Rules::Body::Text},
        {"file link", make(u"file"_s, {}, u"https://cdn.example/hoa-don.pdf"_s), Rules::Body::Link},
        {"video over another scheme", make(u"video"_s, u"v"_s, u"file:///etc/passwd"_s), Rules::Body::Text},
        {"audio over javascript", make(u"audio"_s, u"a"_s, u"javascript:alert(1)"_s), Rules::Body::Text},
        {"call", make(u"call"_s), Rules::Body::Call},
        {"bank amount 0", bank(0), Rules::Body::Text},
        {"bank amount above 0", bank(150000), Rules::Body::BankCard},
        {"unknown type", make(u"sticker"_s, u"s"_s), Rules::Body::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::body(c.message), c.expected);
    }
    EXPECT_EQ(Rules::callText(make(u"call"_s)), u"Cuộc gọi"_s);
    EXPECT_EQ(Rules::callText(make(u"call"_s, u"Cuộc gọi nhỡ"_s)), u"Cuộc gọi nhỡ"_s);
}

TEST(MessageBubbleRules, BarePictureOnlyWithoutAQuote)
{
    Message picture = make(u"image"_s, {}, u"https://cdn.example/a.jpg"_s);
    EXPECT_TRUE(Rules::isBarePicture(picture));
    // Metadata that is present but holds no quote must not count as one; only replyToPreview takes
    // the bare form away.
    picture.metadata = MessageMetadata{};
    EXPECT_TRUE(Rules::isBarePicture(picture));
    picture.metadata->replyToPreview = u"Chào"_s;
    EXPECT_FALSE(Rules::isBarePicture(picture));
}

TEST(MessageBubbleRules, FileLabels)
{
    const QString address = u"https://cdn.example/files/bao-gia.pdf"_s;
    struct Case {
        const char* name;
        QString content;
        QString media;
        QString expected;
    };
    // The content is the label unless it is empty or merely repeats the address. Then the last
    // path component serves, here bao-gia.pdf, and an address ending in a slash leaves only the
    // general text.
    const Case cases[] = {
        {"its own name", u"Báo giá tháng 5"_s, address, u"Báo giá tháng 5"_s},
        {"content equal to the address", address, address, u"bao-gia.pdf"_s},
        {"no content", {}, address, u"bao-gia.pdf"_s},
        {"no last path component", {}, u"https://cdn.example/"_s, u"Tệp đính kèm"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Message m = make(u"file"_s, c.content, c.media);
        // Dereferencing is allowed here because each case has a parsable https address; a case
        // without one would need its own check first.
        EXPECT_EQ(Rules::fileLabel(m, *Rules::mediaAddress(m)), c.expected);
    }
}

TEST(MessageBubbleRules, LongTextsAreCutAtUserPerceivedCharacters)
{
    // Each "e" with a combining acute accent is one character of two UTF-16 units.
    const QString accented = u"e\u0301"_s;
    // 6000 characters here are 12000 UTF-16 units and must come back whole, so a limit counted in
    // units would fail.
    const QString exactly = accented.repeated(6000);
    EXPECT_EQ(Rules::shownText(exactly), exactly);
    const QString longer = accented.repeated(6001);
    EXPECT_EQ(Rules::shownText(longer), exactly + u"…\n(đã rút gọn, giữ để sao chép đầy đủ)"_s);
    EXPECT_EQ(Rules::shownText(u"a"_s.repeated(6001)),
              u"a"_s.repeated(6000) + u"…\n(đã rút gọn, giữ để sao chép đầy đủ)"_s);
}

TEST(MessageBubbleRules, ReactionPillsAndTheirAccessibleName)
{
    // The code /-heart and the heart emoji are the same reaction and share one pill with the count
    // 2. A count of one is not written, so the thumb stands alone.
    const QList<MessageReaction> reactions{{u"/-heart"_s, u"Hoa"_s}, {u"❤️"_s, std::nullopt}, {u"👍"_s, u"Lan"_s}};
    EXPECT_EQ(Rules::reactionTexts(reactions), (QStringList{u"❤️2"_s, u"👍"_s}));
    // The spoken name does not group: it lists each reaction in order with its person, and a
    // missing name leaves just the space after the icon.
    EXPECT_EQ(Rules::reactionsAccessibleName(reactions), u"Cảm xúc: ❤️ Hoa, ❤️ , 👍 Lan"_s);
    EXPECT_TRUE(Rules::reactionTexts({}).isEmpty());
}

TEST(MessageBubbleRules, Footers)
{
    Message m = make(u"text"_s, u"a"_s);
    EXPECT_EQ(Rules::footer(m, false, std::nullopt), Rules::Footer::None);
    EXPECT_EQ(Rules::footer(m, true, std::nullopt), Rules::Footer::Info);
    EXPECT_EQ(Rules::footer(m, false, u"Đã xem"_s), Rules::Footer::Info);
    // Failure outranks the rest: the same flag that gave Info above now gives Retry.
    m.status = MessageStatus::Failed;
    EXPECT_EQ(Rules::footer(m, true, std::nullopt), Rules::Footer::Retry);
    EXPECT_EQ(Rules::quoteTitle(m), u"Tin nhắn gốc"_s);
}

TEST(MessageBubbleRules, ReplyTitlesAndPreviews)
{
    // One message for each source of the title: the agent's own, a sender name in the metadata,
    // which wins over the name passed in, and neither, which uses the passed name.
    Message own = make(u"text"_s, u"Dạ\nvâng"_s);
    own.senderType = SenderType::Agent;
    Message named = make(u"image"_s, {}, u"https://cdn.example/a.jpg"_s);
    named.metadata = MessageMetadata{};
    named.metadata->senderName = u"Chị Hoa"_s;
    const Message plain = make(u"audio"_s);
    EXPECT_EQ(Rules::replyTitle(own, u"Khách"_s), u"Đang trả lời chính bạn"_s);
    EXPECT_EQ(Rules::replyTitle(named, u"Khách"_s), u"Đang trả lời Chị Hoa"_s);
    EXPECT_EQ(Rules::replyTitle(plain, u"Khách"_s), u"Đang trả lời Khách"_s);
    EXPECT_EQ(Rules::replyPreview(own), u"Dạ vâng"_s);
    EXPECT_EQ(Rules::replyPreview(named), u"[Hình ảnh]"_s);
    EXPECT_EQ(Rules::replyPreview(plain), u"[Tệp đính kèm]"_s);
    // A call without content gets the attachment text here, not the label callText would give it.
    EXPECT_EQ(Rules::replyPreview(make(u"call"_s)), u"[Tệp đính kèm]"_s);
}

} // namespace
