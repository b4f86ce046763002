// Both chats' composer states on the kit's ChatComposerState, each over its open chat's screen controller and
// own endpoints on the fake service: what the send button follows, the trimmed send answering the message of
// the reply bar, and a failed send, whose text comes back into the composer in the internal chat only (the
// customer chat retries a failed message from its bubble).

#include "bothchatssession.h"
#include "conversations/chatcontroller.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatcontroller.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalcomposerstate.h"
#include "chat/sendprogress.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Both chats' endpoints with an internal group chat of the signed-in member holding An's question, and the
// inbox listing the customer's conversation.
class ChatComposerStateTest : public BothChatScreens {
public:
    void SetUp() override
    {
        BothChatScreens::SetUp();
        // The reply bar names the contact as the inbox lists the conversation.
        inbox->conversationModel()->setRows({fakes::ConversationReplies::conversation()});
    }
    void TearDown() override
    {
        composer.reset();
        BothChatScreens::TearDown();
    }

    int sends(const QString& path) const { return int(service.requestsTo("POST", path).size()); }
    QJsonObject lastSent(const QString& path) const
    {
        return QJsonDocument::fromJson(service.requestsTo("POST", path).last().body).object();
    }

    std::unique_ptr<ChatComposerState> composer;
};

// One chat's composer as a row of the table drives it.
struct ComposerDriver {
    const char* name;
    // The chat's screen with its composer, once the chat's messages are there; null if they never came.
    std::function<ChatComposerState*(ChatComposerStateTest&)> open;
    std::function<void(ChatComposerStateTest&)> replyToQuoted;
    QString replyTitle;
    QString replyPreview;
    std::function<QString(ChatComposerStateTest&)> messagesPath;
    const char* repliedKey; // the sent body's field naming the answered message
    std::function<QString(ChatComposerStateTest&)> quotedId;
    bool givesBack;
    bool keepsReplyOnFailure;
};

const ComposerDriver composerDrivers[] = {
    {"customer",
     [](ChatComposerStateTest& t) -> ChatComposerState* {
         ChatController& chat = t.openCustomerChat();
         if (!spinUntil([&] { return chat.model() && chat.model()->messages().size() == 3; }))
             return nullptr;
         t.composer = std::make_unique<ChatComposerState>();
         t.composer->setChat(chat.model());
         return t.composer.get();
     },
     [](ChatComposerStateTest& t) { static_cast<ChatController*>(t.screen.get())->model()->replyTo(u"m-3"_s); },
     u"Đang trả lời Trần Thị Hoa"_s, u"Bánh kem dâu còn không chị?"_s,
     [](ChatComposerStateTest&) {
         return u"/api/conversations/"_s + fakes::ConversationReplies::conversationId() + u"/messages"_s;
     },
     "reply_to_message_id", [](ChatComposerStateTest&) { return u"m-3"_s; }, false, false},
    {"internal",
     [](ChatComposerStateTest& t) -> ChatComposerState* {
         InternalChatController& opened = t.openInternalChat();
         if (!spinUntil([&] { return opened.model() && opened.model()->messages().size() == 1; }))
             return nullptr;
         auto composer = std::make_unique<InternalComposerState>();
         composer->setChat(opened.model());
         t.composer = std::move(composer);
         return t.composer.get();
     },
     [](ChatComposerStateTest& t) {
         static_cast<InternalChatController*>(t.screen.get())->model()->replyTo(t.internalQuoted);
     },
     u"Đang trả lời An"_s, u"Hết bột chưa?"_s,
     [](ChatComposerStateTest& t) { return u"/api/internal-chats/"_s + t.internalChat + u"/messages"_s; },
     "reply_to_id", [](ChatComposerStateTest& t) { return t.internalQuoted; }, true, true},
};

bool sendsEnded(ChatComposerState& composer)
{
    return spinUntil([&] { return !composer.sending()->isSending(); });
}

// The send button follows the trimmed draft; a blank one is neither sent nor emptied.
TEST_F(ChatComposerStateTest, ABlankDraftIsNeitherSentNorEmptied)
{
    const struct {
        const char* draft;
        bool canSend;
    } drafts[] = {{"", false}, {"  \n\t ", false}, {" Chào ", true}, {"\nạ", true}};
    for (const ComposerDriver& chat : composerDrivers) {
        SCOPED_TRACE(chat.name);
        ChatComposerState* state = chat.open(*this);
        ASSERT_TRUE(state);
        QSignalSpy changes(state, &ChatComposerState::draftChanged);
        for (const auto& d : drafts) {
            SCOPED_TRACE(d.draft);
            state->setDraft(QString::fromUtf8(d.draft));
            EXPECT_EQ(state->canSend(), d.canSend);
        }
        EXPECT_EQ(changes.size(), 3) << "the first draft was already empty";
        const int before = sends(chat.messagesPath(*this));
        state->setDraft(u"  \n\t "_s);
        state->sendDraft();
        EXPECT_EQ(state->draft(), u"  \n\t "_s);
        QCoreApplication::processEvents();
        EXPECT_EQ(sends(chat.messagesPath(*this)), before);
        composer.reset();
        screen.reset();
    }
}

// The reply bar shows whom and what the member answers; the trimmed text goes as that answer, the field
// empties at once and keeps the focus, and the bar closes once the chat has the message.
TEST_F(ChatComposerStateTest, SendsTheTrimmedDraftAsTheAnswerOfTheReplyBar)
{
    for (const ComposerDriver& chat : composerDrivers) {
        SCOPED_TRACE(chat.name);
        ChatComposerState* state = chat.open(*this);
        ASSERT_TRUE(state);
        EXPECT_FALSE(state->replying());
        EXPECT_EQ(state->replyTitle(), QString());
        QSignalSpy replyShown(state, &ChatComposerState::replyChanged);
        chat.replyToQuoted(*this);
        EXPECT_GE(replyShown.size(), 1);
        EXPECT_TRUE(state->replying());
        EXPECT_EQ(state->replyTitle(), chat.replyTitle);
        EXPECT_EQ(state->replyPreview(), chat.replyPreview);

        const QString path = chat.messagesPath(*this);
        const int before = sends(path);
        state->setDraft(u"  Dạ còn ạ \n"_s);
        state->sendDraft();
        EXPECT_EQ(state->draft(), QString()) << "emptied at once";
        EXPECT_TRUE(state->focused());
        ASSERT_TRUE(service.waitForRequestsTo("POST", path, before + 1));
        ASSERT_TRUE(sendsEnded(*state));
        const QJsonObject sent = lastSent(path);
        EXPECT_EQ(sent.value(u"content"_s).toString(), u"Dạ còn ạ"_s);
        EXPECT_EQ(sent.value(QString::fromLatin1(chat.repliedKey)).toString(), chat.quotedId(*this));
        EXPECT_FALSE(state->replying());
        EXPECT_EQ(state->replyPreview(), QString());
        EXPECT_EQ(state->draft(), QString());
        composer.reset();
        screen.reset();
    }
}

// A failed text comes back into the internal chat's composer over what was typed since, still answering the
// same message; the customer chat's composer stays empty (the failed message waits in the list).
TEST_F(ChatComposerStateTest, AFailedSendGivesTheTextBackOnlyWhereTheComposerRetries)
{
    for (const ComposerDriver& chat : composerDrivers) {
        SCOPED_TRACE(chat.name);
        ChatComposerState* state = chat.open(*this);
        ASSERT_TRUE(state);
        chat.replyToQuoted(*this);
        const QString path = chat.messagesPath(*this);
        service.on("POST", path, fakes::FakeReply::json(500, R"({"message":"Máy chủ bận"})"));
        const int before = sends(path);
        state->setDraft(u"Còn bánh không?"_s);
        state->sendDraft();
        EXPECT_EQ(state->draft(), QString()) << "emptied at once";
        ASSERT_TRUE(service.waitForRequestsTo("POST", path, before + 1));
        ASSERT_TRUE(sendsEnded(*state));
        if (chat.givesBack) {
            ASSERT_TRUE(spinUntil([&] { return state->draft() == u"Còn bánh không?"_s; }));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(state->draft(), chat.givesBack ? u"Còn bánh không?"_s : QString());
        EXPECT_EQ(state->replying(), chat.keepsReplyOnFailure);
        composer.reset();
        screen.reset();
    }
}

// The customer chat's picked photo goes through the session: closing the screen while it uploads still posts
// the message, named by the pick's second.
TEST_F(ChatComposerStateTest, ClosingMidPhotoSendStillPostsTheCustomersPhoto)
{
    QTemporaryDir files;
    const QString picture = files.filePath(u"banh.png"_s);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    ASSERT_TRUE(image.save(picture));
    const QString path = composerDrivers[0].messagesPath(*this);

    fakes::ReplyGate upload;
    service.on("PUT", u"/storage/*"_s, fakes::FakeReply::json(200, "{}").heldBy(upload));
    ChatComposerState* state = composerDrivers[0].open(*this);
    ASSERT_TRUE(state);
    state->choosePhotos({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(files.filePath(u"khac.png"_s))});
    ASSERT_TRUE(upload.waitForArrivals(1));
    const QString name = QString::fromUtf8(service.requestsTo("PUT", u"/storage/*"_s).last().path).section(u'/', -1);
    EXPECT_TRUE(QRegularExpression(u"^photo-\\d{10}\\.jpg$"_s).match(name).hasMatch()) << name.toStdString();
    composer.reset();
    screen.reset();
    upload.release();
    ASSERT_TRUE(service.waitForRequestsTo("POST", path, 1));
    EXPECT_EQ(service.requestsTo("PUT", u"/storage/*"_s).size(), 1) << "one photo of the pick";
}

} // namespace
