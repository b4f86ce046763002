/*
 * Drives the chat model's send calls against an in-memory service that records calls and leaves
 * them open. A test starts a send, looks at the local message now last in the list, then answers
 * or fails the recorded call by its index, and only then awaits the task, as nothing else here
 * completes that call. Indexes count from a fresh service, so an unexpected extra call would shift
 * them. The model, service, cache and clock come from the shared fixture, whose clock starts at
 * minute 1000.
 */
#include "chattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatSending : public ChatModelTest {
public:
    // The service's version of a sent message, for use as a reply. Its time is minute 500, well
    // before the clock's 1000, so it can't be mistaken for the local message's own time.
    Message stored(const QString& id, const QString& content)
    {
        Message m = message(id, 500, SenderType::Agent);
        m.content = content;
        m.status = MessageStatus::Sent;
        return m;
    }
};

// Only a failed text goes again (an image's photo is not kept), as a new local message at the clock's time.
TEST_F(ChatSending, AFailedTextGoesAgainAsANewLocalMessage)
{
    makeFrom({message(u"m1"_s, 1)});
    auto send = model->sendText(u"Bánh xong rồi ạ"_s);
    // Index 0 is the send itself: starting from the cache has made no call, which the count of 1
    // below confirms.
    service->fail(0, APIError(500, u"Máy chủ bận"_s));
    await(std::move(send));
    const Message failed = model->messages().last();
    ASSERT_EQ(failed.status, MessageStatus::Failed);
    // Only the type differs from the failed text, so the refusal can come from nothing else. The
    // await returns though no answer was prepared, because no call is made.
    Message image = failed;
    image.messageType = u"image"_s;
    EXPECT_FALSE(await(model->resend(image)));
    EXPECT_EQ(service->calls().size(), 1);

    // Moves the clock from minute 1000 to 1002, so that reusing the failed message's time would be
    // noticed.
    clock.advance(std::chrono::minutes(2));
    auto resend = model->resend(failed);
    const Message again = model->messages().last();
    EXPECT_NE(again.id, failed.id);
    EXPECT_EQ(again.createdAt, clock.now());
    // The refused image took no index, so the second text is call 1.
    service->answer(1, stored(u"m-10"_s, failed.content));
    EXPECT_TRUE(await(std::move(resend)));
}

// The local text is the agent's, "local-" and a fresh id, at the clock's time, and quotes what it answers; the
// reply bar closes at once.
TEST_F(ChatSending, ARepliedMessageIsQuoted)
{
    Message fromContactImage = message(u"c-img"_s, 1);
    fromContactImage.messageType = u"image"_s;
    Message namedContact = message(u"c-named"_s, 2);
    // The metadata has to exist before the name is set through it. An empty name is still a name,
    // unlike the absent one in the other messages.
    namedContact.metadata = MessageMetadata{};
    namedContact.metadata->senderName = u""_s;
    Message file = message(u"a-file"_s, 3, SenderType::Agent);
    file.messageType = u"file"_s;
    Message text = message(u"c-text"_s, 4);
    // Long enough that a shortened preview would differ from the expected 300 characters.
    text.content = QString(300, u'x');

    Conversation noName = conversationRecord();
    noName.contactName = u""_s;
    noName.contactPhone = u"0912"_s;

    const struct {
        const char* name;
        Message replied;
        Conversation conversation;
        QString preview;
        QString sender;
    } cases[] = {
        {"a contact's image without a sender name", fromContactImage, conversationRecord(), u"[Hình ảnh]"_s,
         u"Trần Thị Hoa"_s},
        {"the display name falls back to the phone", fromContactImage, noName, u"[Hình ảnh]"_s, u"0912"_s},
        {"a sender name is used as it is, even empty", namedContact, conversationRecord(), namedContact.content, u""_s},
        {"the member's own file", file, conversationRecord(), u"[Tệp đính kèm]"_s, u"Bạn"_s},
        {"text is quoted in full", text, conversationRecord(), QString(300, u'x'), u"Trần Thị Hoa"_s},
    };
    for (const auto& c : cases) {
        // Replaces the object behind the shared pointer, so call indexes start at 0 again for this
        // case.
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        make(c.conversation);
        model->setReplyingTo(c.replied);
        auto send = model->sendText(u"  Dạ có ạ\n"_s);
        EXPECT_FALSE(model->replyingTo().has_value()) << "the reply bar closes at once";
        // Read while the call is still open, which is why the message is pending.
        const Message local = model->messages().last();
        EXPECT_TRUE(local.id.startsWith(u"local-"_s));
        // Six characters for "local-" and 36 for the id after it.
        EXPECT_EQ(local.id.size(), 6 + 36);
        EXPECT_EQ(local.senderType, SenderType::Agent);
        EXPECT_EQ(local.content, u"Dạ có ạ"_s);
        EXPECT_EQ(local.messageType, u"text"_s);
        EXPECT_TRUE(local.isPending);
        EXPECT_EQ(local.createdAt, clock.now());
        EXPECT_EQ(service->calls()[0].content, u"Dạ có ạ"_s);
        EXPECT_EQ(service->calls()[0].type, u"text"_s);
        ASSERT_TRUE(local.metadata.has_value());
        EXPECT_EQ(local.metadata->replyToPreview, c.preview);
        EXPECT_EQ(local.metadata->replyToSenderName, c.sender);
        EXPECT_EQ(local.metadata->senderName, std::nullopt);
        EXPECT_EQ(service->calls()[0].replyToMessageId, c.replied.id);
        // The send must end before the model is dropped; how it ends does not matter to this case.
        service->fail(0, APIError(0, u"Mất mạng"_s));
        await(std::move(send));
        model.reset();
    }
}

// A photo shows as a local image (it answers nothing) while it uploads, then goes as the address the upload
// gave; a failed upload sends nothing and the local image ends failed.
TEST_F(ChatSending, APhotoGoesAsTheAddressItsUploadGave)
{
    for (const bool uploadFails : {false, true}) {
        SCOPED_TRACE(uploadFails ? "the upload fails" : "success");
        *service = fakes::MemoryChatService();
        make();
        model->setReplyingTo(message(u"m1"_s, 1));
        auto send = model->sendImage("jpeg-bytes", u"photo.jpg"_s, u"image/jpeg"_s);
        const Message local = model->messages().last();
        EXPECT_EQ(local.content, u"[Hình ảnh]"_s);
        EXPECT_EQ(local.messageType, u"image"_s);
        EXPECT_EQ(local.mediaUrl, std::nullopt);
        EXPECT_TRUE(model->replyingTo().has_value()) << "a photo does not answer";
        // Zero means an upload has begun; no value, as checked after the await, means none is
        // running.
        EXPECT_EQ(model->sending()->uploadProgress(), 0.0) << "its upload's share shows";

        const fakes::MemoryChatService::Call upload = service->calls()[0];
        EXPECT_EQ(upload.data, "jpeg-bytes");
        EXPECT_EQ(upload.filename, u"photo.jpg"_s);
        if (uploadFails) {
            service->fail(0, APIError(403, u"Liên kết tải lên đã hết hạn hoặc không hợp lệ, hãy thử lại"_s));
        } else {
            // This answer is what sets off the second call, so index 1 exists only from here on.
            service->answer(0, UploadResult{u"https://cdn.example.vn/p.jpg"_s, {}, {}, {}});
            const fakes::MemoryChatService::Call sent = service->calls()[1];
            EXPECT_EQ(sent.content, u"https://cdn.example.vn/p.jpg"_s);
            EXPECT_EQ(sent.mediaUrl, u"https://cdn.example.vn/p.jpg"_s);
            EXPECT_EQ(sent.type, u"image"_s);
            EXPECT_EQ(sent.replyToMessageId, std::nullopt);
            service->answer(1, stored(u"m-img"_s, u"https://cdn.example.vn/p.jpg"_s));
        }
        await(std::move(send));
        EXPECT_EQ(model->sending()->uploadProgress(), std::nullopt);
        EXPECT_EQ(service->count(u"sendMessage"_s), uploadFails ? 0 : 1);
        EXPECT_EQ(model->messages().last().status, uploadFails ? std::optional(MessageStatus::Failed)
                                                               : std::optional(MessageStatus::Sent));
        model.reset();
    }
}

// The work runs in the launcher's scope and not in the model's, so destroying the model does not
// cancel it. The late reply then finds no model, and the cache keeps just m1.
TEST_F(ChatSending, WhatTheUserStartedOutlivesTheScreen)
{
    CancelScope outliving;
    makeFrom({message(u"m1"_s, 1)});
    // Has to be set before the send starts. The lambda refers to the scope, which therefore must
    // live as long as work can be launched.
    model->setLauncher([&](std::function<QCoro::Task<>()> work) { outliving.launch(std::move(work)); });
    model->startSend(u"Dạ"_s);
    ASSERT_EQ(service->count(u"sendMessage"_s), 1);
    model.reset(); // the chat screen closes
    QCoreApplication::processEvents();
    service->answer(0, stored(u"m-9"_s, u"Dạ"_s)); // the send still completes, touching nothing
    EXPECT_EQ(idsOf(cached()), QStringList{u"m1"_s});
}

} // namespace
