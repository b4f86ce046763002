// What a message row offers in both chats (its corners, menu, palette, swipe and pills) and the composer's
// shared rules, over each chat's own messages.

#include "chat/chatbubblerules.h"
#include "chat/chatcomposerrules.h"
#include "conversations/messagebubblerules.h"
#include "internalchat/internalmessagerowmodel.h"
#include "media/imagecompressor.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// The content is the same for every type, so differences between the customer menus come from the
// type, the pending flag and the permission to reply.
Message customerMessage(const QString& type, bool pending = false)
{
    Message m;
    m.id = u"m1"_s;
    m.messageType = type;
    m.content = u"x"_s;
    m.isPending = pending;
    return m;
}

// A missing sender and missing URLs stay distinct from empty ones, because the menu cases need a
// message that belongs to nobody and an image message that has no images.
InternalMessage internalMessage(const QString& type, std::optional<QString> sender, const QString& content,
                                std::optional<QList<QString>> urls = std::nullopt, bool deleted = false)
{
    InternalMessage m;
    m.id = u"m-1"_s;
    m.type = type;
    m.senderId = std::move(sender);
    m.content = content;
    m.mediaUrls = std::move(urls);
    m.deleted = deleted;
    return m;
}

// Turns action keys into the titles a user sees, keeping their order. The delete title is passed
// in because the two chats word that action differently.
QStringList titlesOf(const QStringList& actions, const QString& deleteTitle)
{
    QStringList titles;
    for (const QString& action : actions)
        titles.append(ChatBubbleRules::menuTitle(action, deleteTitle));
    return titles;
}

// Each chat's messages through its own facts, the one menu rule and the chat's delete title: the titles in
// the order each screen has always shown them.
TEST(ChatBubbleRules, TheMenuOfEachKindOfMessageInBothChats)
{
    // The two chats reach the shared menu through different inputs: the customer side is told
    // whether a reply is allowed, while the internal side compares the sender with "u-me" to
    // decide whether the message is the member's own.
    const auto customer = [](const Message& m, bool canReply) { return MessageBubbleRules::menuFacts(m, canReply); };
    const auto internal = [](const InternalMessage& m) { return InternalMessageRowModel::menuFacts(m, u"u-me"_s); };
    const QString customerDelete = MessageBubbleRules::deleteTitle;
    const QString internalDelete = InternalMessageRowModel::deleteMessageTitle;
    const QList<QString> two{u"https://a/1.jpg"_s, u"https://a/2.jpg"_s};
    // The facts are computed while the table is built, so the loop runs one shared rule over both
    // chats. For example, a pending customer text loses reply, react and delete and keeps only
    // copy, so a pending picture, which has no text to copy, ends up with an empty menu.
    const struct {
        const char* name;
        ChatBubbleRules::MenuFacts facts;
        QString deleteTitle;
        // The order is part of the expectation: customer menus start with reply, internal ones
        // with react.
        QStringList titles;
    } cases[] = {
        {"customer: a text, allowed to reply", customer(customerMessage(u"text"_s), true), customerDelete,
         {u"Trả lời"_s, u"Thả cảm xúc"_s, u"Sao chép"_s, u"Xóa (chỉ phía bạn)"_s}},
        {"customer: a picture, allowed to reply", customer(customerMessage(u"image"_s), true), customerDelete,
         {u"Trả lời"_s, u"Thả cảm xúc"_s, u"Xóa (chỉ phía bạn)"_s}},
        {"customer: a text, not allowed to reply", customer(customerMessage(u"text"_s), false), customerDelete,
         {u"Sao chép"_s, u"Xóa (chỉ phía bạn)"_s}},
        {"customer: a text on its way is only copied", customer(customerMessage(u"text"_s, true), true),
         customerDelete, {u"Sao chép"_s}},
        {"customer: a picture on its way has no menu", customer(customerMessage(u"image"_s, true), true),
         customerDelete, {}},
        {"internal: a colleague's text", internal(internalMessage(u"text"_s, u"u-an"_s, u"hi"_s)), internalDelete,
         {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép"_s}},
        {"internal: my text", internal(internalMessage(u"text"_s, u"u-me"_s, u"hi"_s)), internalDelete,
         {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép"_s, u"Xóa tin của bạn"_s}},
        {"internal: images with a caption", internal(internalMessage(u"image"_s, u"u-an"_s, u"ảnh"_s, two)),
         internalDelete, {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép ảnh"_s, u"Sao chép chữ"_s}},
        {"internal: images without a caption", internal(internalMessage(u"image"_s, u"u-an"_s, u""_s, two)),
         internalDelete, {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép ảnh"_s}},
        {"internal: an image message without images", internal(internalMessage(u"image"_s, u"u-an"_s, u"x"_s)),
         internalDelete, {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép chữ"_s}},
        {"internal: my file", internal(internalMessage(u"file"_s, u"u-me"_s, u""_s)), internalDelete,
         {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Xóa tin của bạn"_s}},
        {"internal: a message without sender is nobody's", internal(internalMessage(u"text"_s, std::nullopt, u"x"_s)),
         internalDelete, {u"Thả cảm xúc"_s, u"Trả lời"_s, u"Sao chép"_s}},
        {"internal: a deleted message has no menu",
         internal(internalMessage(u"text"_s, u"u-me"_s, u"x"_s, std::nullopt, true)), internalDelete, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titlesOf(ChatBubbleRules::menu(c.facts), c.deleteTitle), c.titles) << c.name;
}

// The keys are what the screens act on; only delete is drawn as destructive, and an unknown key has no title.
TEST(ChatBubbleRules, ActionKeysAndTheirTitles)
{
    ChatBubbleRules::MenuFacts everything;
    // These facts are set together to show the complete order in one list. Reply and react appear
    // in the result without being set here, so MenuFacts allows them by default.
    everything.isText = everything.hasImage = everything.hasCaption = everything.canDelete = true;
    EXPECT_EQ(ChatBubbleRules::menu(everything),
              (QStringList{u"reply"_s, u"react"_s, u"copy"_s, u"copyImage"_s, u"copyCaption"_s, u"delete"_s}));
    everything.reactFirst = true;
    // Only the first two entries are compared, since reactFirst is expected to swap that pair.
    EXPECT_EQ(ChatBubbleRules::menu(everything).mid(0, 2), (QStringList{u"react"_s, u"reply"_s}));
    for (const QString& action : ChatBubbleRules::menu(everything))
        EXPECT_EQ(ChatBubbleRules::isDestructive(action), action == u"delete"_s) << action.toStdString();
    EXPECT_EQ(ChatBubbleRules::menuTitle(u"delete"_s, u"Xóa"_s), u"Xóa"_s);
    EXPECT_EQ(ChatBubbleRules::menuTitle(u"share"_s, u"Xóa"_s), QString());
}

TEST(ChatBubbleRules, ThePaletteMarksMyReaction)
{
    // The heart is written with its variation selector spelled out, so the text searched for does
    // not depend on how an editor stores the emoji.
    const QStringList marked = ChatBubbleRules::paletteTitles(InternalReaction::palette(), u"\u2764\uFE0F"_s);
    // The size is asserted first because the next line reads the list by index.
    ASSERT_EQ(marked.size(), 8);
    EXPECT_EQ(marked[1], u"\u2764\uFE0F  ✓"_s);
    // Exactly one title may carry the tick, so marking a second emoji by mistake fails here.
    EXPECT_EQ(marked.filter(u"✓"_s).size(), 1);
    EXPECT_EQ(ChatBubbleRules::paletteTitles(InternalReaction::palette(), std::nullopt),
              QStringList(InternalReaction::palette()));
    // The customer chat knows no reaction of its own member: its palette is titled by the emoji alone.
    EXPECT_EQ(ChatBubbleRules::paletteTitles(MessageBubbleRules::palette(), std::nullopt),
              (QStringList{u"❤️"_s, u"👍"_s, u"😆"_s, u"😮"_s, u"😢"_s, u"😡"_s}));
}

TEST(ChatBubbleRules, Corners)
{
    // The tight radius goes on the sender's side, right for mine and left for theirs, wherever the
    // bubble touches a neighbour in its run. Being first restores the top corner and being last
    // the bottom one: mine, first but not last, keeps 19 at the top right and gets 5 at the bottom
    // right.
    const struct {
        const char* name;
        bool mine, first, last;
        ChatBubbleRules::Corners expected; // top left, top right, bottom right, bottom left
    } cases[] = {
        {"mine alone", true, true, true, {19, 19, 19, 19}},
        {"theirs alone", false, true, true, {19, 19, 19, 19}},
        {"mine in the middle", true, false, false, {19, 5, 5, 19}},
        {"theirs in the middle", false, false, false, {5, 19, 19, 5}},
        {"mine opening a run", true, true, false, {19, 19, 5, 19}},
        {"theirs closing a run", false, false, true, {5, 19, 19, 19}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatBubbleRules::corners(c.mine, c.first, c.last), c.expected) << c.name;
    // The radii can be overridden, full size first and tight size second. Mine closing a run then
    // has 4 only at the top right.
    EXPECT_EQ(ChatBubbleRules::corners(true, false, true, 18, 4), (ChatBubbleRules::Corners{18, 4, 18, 18}));
}

TEST(ChatBubbleRules, OnlyAClearlyHorizontalDragToTheRightMovesTheRow)
{
    using namespace ChatBubbleRules;
    // The arguments are the current offset, the horizontal and vertical drag, and whether the row
    // offers a reply.
    EXPECT_EQ(dragOffset(0, 30, 5, true), 30);
    EXPECT_EQ(dragOffset(0, 80, 0, true), 70) << "capped";
    EXPECT_EQ(dragOffset(20, -10, 0, true), 20) << "left: unchanged";
    // The comparison is strict: 20 × 1.5 is exactly 30, so the row stays at its current 20. In the
    // next check 19.9 × 1.5 is 29.85, just below 30, and the row moves.
    EXPECT_EQ(dragOffset(20, 30, 20, true), 20) << "|dy| × 1.5 not below |dx|";
    EXPECT_EQ(dragOffset(0, 30, 19.9, true), 30);
    EXPECT_EQ(dragOffset(0, 30, 0, false), 0) << "a row that offers no reply (deleted, system)";
    // The threshold of 55 is inclusive and lies below the cap of 70, so a capped drag still
    // triggers a reply.
    EXPECT_FALSE(repliesOnRelease(54.9));
    EXPECT_TRUE(repliesOnRelease(55));
}

TEST(ChatBubbleRules, ReactionPillsCountFromTwo)
{
    // A single reaction shows the bare emoji. From two on, the count follows it directly with no
    // space between.
    EXPECT_EQ(ChatBubbleRules::reactionTexts({{u"❤️"_s, 2}, {u"👍"_s, 1}, {u"😮"_s, 12}}),
              (QStringList{u"❤️2"_s, u"👍"_s, u"😮12"_s}));
    EXPECT_TRUE(ChatBubbleRules::reactionTexts({}).isEmpty());
}

TEST(ChatComposerRules, CanSendAndOneLine)
{
    // Whitespace around the text does not matter, but at least one other character must remain, so
    // line breaks and tabs alone cannot be sent.
    const struct {
        QString draft;
        bool can;
    } drafts[] = {{u""_s, false}, {u"  \n\t \n"_s, false}, {u" \n\t "_s, false}, {u"  a b \n"_s, true}, {u" a "_s, true}};
    for (const auto& d : drafts)
        EXPECT_EQ(ChatComposerRules::canSend(d.draft), d.can) << d.draft.toStdString();
    // Line feed, carriage return and the Unicode line and paragraph separators each become one
    // space, so words never run together.
    EXPECT_EQ(ChatComposerRules::oneLine(u"a\nb\rc\u2028d\u2029e"_s), u"a b c d e"_s);
}

// The services have always received these exact names: one photo by its stamp, one of a batch numbered.
TEST(ChatComposerRules, PhotoNamesAndSize)
{
    // The extra 987 milliseconds must not reach the name, which is built from whole seconds.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1714550400987, Qt::UTC);
    EXPECT_EQ(ChatComposerRules::photoFileName(now.toSecsSinceEpoch()), u"photo-1714550400.jpg"_s);
    // The number is written as given, so the first photo of a batch passes 1 and gets the suffix
    // "-1". Leaving it out gives a name without a suffix.
    EXPECT_EQ(ChatComposerRules::photoFileName(1765950000, 1), u"photo-1765950000-1.jpg"_s);
    EXPECT_EQ(ChatComposerRules::photoFileName(1765950000, 3), u"photo-1765950000-3.jpg"_s);

    // The larger picture is halved from 4000 × 3000 to 2000 × 1500, keeping its proportions. The
    // smaller one must come back at its own size and not be enlarged.
    const struct {
        QSize picked;
        QSize sent;
    } sizes[] = {{{4000, 3000}, {2000, 1500}}, {{1200, 800}, {1200, 800}}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.picked.width());
        QImage image(c.picked, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The source is encoded as PNG, so even the picture that keeps its size has to be
        // converted to end up as JPEG.
        image.save(&buffer, "PNG");
        const auto result = ImageCompressor::jpegData(png, ChatComposerRules::photoMaxDimension,
                                                      ChatComposerRules::photoQuality);
        // Asserting here ends the test before the size of a result that is not JPEG is read.
        ASSERT_TRUE(result.isJpeg);
        // QBuffer takes a non-const pointer, hence the cast; the reader opens the buffer for
        // reading only, so the result is not changed.
        QBuffer read(const_cast<QByteArray*>(&result.data));
        QImageReader reader(&read);
        EXPECT_EQ(reader.size(), c.sent);
    }
}

} // namespace
