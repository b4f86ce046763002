/*
 * Drives the sending of text, files and images through the chat model, one service call at a time.
 * A send starts and leaves its calls waiting in the in-memory service; the test then answers or
 * fails each by its index, and awaits the send last. Attachments take two stages, upload and then
 * message, so the message call appears only once the uploads are answered. Progress and the
 * sending flag are read along the way, and must be cleared when a send ends, whether it succeeded
 * or failed.
 */
#include "internalchattestsupport.h"

#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatSending : public ChatModelTest {
public:
    // What the service returns for a message that was sent: from u-me, at minute 100, later than
    // the messages the tests load.
    InternalMessage stored(const QString& id, const QString& type = u"text"_s)
    {
        return message(id, 100, u"u-me"_s, type);
    }
    static UploadResult uploaded(const QString& url, std::optional<QString> name = std::nullopt)
    {
        return UploadResult{url, std::move(name), std::nullopt, std::nullopt};
    }
    // Names carry the index and sizes grow by 100 bytes, so each image in a batch can be told
    // apart.
    static QList<InternalChatViewModel::ImageItem> images(int count)
    {
        QList<InternalChatViewModel::ImageItem> items;
        for (int i = 0; i < count; ++i)
            items.append({QByteArray(100 * (i + 1), 'x'), u"anh-%1.jpg"_s.arg(i)});
        return items;
    }
    // Reports a fraction the way an upload does: from a thread of its own.
    static void reportFromAnotherThread(const ProgressHandler& progress, double fraction)
    {
        // Joining at once keeps the reports in the order they are written in the test, and keeps
        // the handler, captured by reference, alive while the thread uses it.
        std::thread([&progress, fraction] { progress(fraction); }).join();
    }
    void waitForProgress(double value)
    {
        // Exact comparison works because the fractions waited for, such as 0.625 and 0.8125, have
        // exact binary forms.
        EXPECT_TRUE(spinUntil([&] { return model->sending()->uploadProgress() == value; })) << value;
    }
};

TEST_F(ChatSending, TextGoesWithItsMentionsUnchanged)
{
    // The doubled space and the repeated id are deliberate: neither the text nor the mentions may
    // be tidied on the way.
    auto send = model->sendText(u"Chào  cả nhà"_s, {u"u-an"_s, u"u-an"_s});
    const auto& call = service->calls().first();
    EXPECT_EQ(call.operation, u"sendInternalMessageMentioning"_s);
    EXPECT_EQ(call.type, u"text"_s);
    EXPECT_EQ(call.content, u"Chào  cả nhà"_s);
    EXPECT_EQ(call.ids, (QList<QString>{u"u-an"_s, u"u-an"_s})) << "mentions go unchanged";
    EXPECT_FALSE(call.replyToId);
    service->answer(0, stored(u"s1"_s));
    EXPECT_TRUE(await(std::move(send)));
    EXPECT_EQ(idsOf(model->messages()), QStringList{u"s1"_s});
}

// A batch of images waits for no other send, and an empty one does nothing at all.
TEST_F(ChatSending, ImagesGoOnlyWhenNothingElseIsSending)
{
    // The local variable hides the helper of the same name, hence this-> here and below.
    auto images = model->sendImages(this->images(1));
    const int calls = next();
    // Finishes without any answer from the service, because a batch started during another send
    // returns without making a call.
    await(model->sendImages(this->images(2)));
    EXPECT_EQ(next(), calls);
    // Failing the only upload ends the first batch, which must release the sending flag.
    service->fail(0, APIError(500, u"Hỏng"_s));
    await(std::move(images));
    EXPECT_FALSE(model->sending()->isSending());

    await(model->sendImages({}));
    EXPECT_EQ(next(), calls);
    EXPECT_FALSE(model->sending()->isSending());
}

TEST_F(ChatSending, AFileGoesAsAnImageOnlyForALowerCaseImageType)
{
    // Only the exact lower-case form counts as an image; "IMAGE/PNG" goes as a file. The file name
    // is the one the service stored, if it gave one, and otherwise the name given by the caller.
    const struct {
        const char* name;
        QString mimeType;
        std::optional<QString> storedName;
        QString kind;
        QString fileName;
    } cases[] = {
        {"png", u"image/png"_s, std::nullopt, u"image"_s, u"given.bin"_s},
        {"pdf with the service's name", u"application/pdf"_s, u"stored.pdf"_s, u"file"_s, u"stored.pdf"_s},
        {"capitals", u"IMAGE/PNG"_s, std::nullopt, u"file"_s, u"given.bin"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto send = model->sendFile("bytes", u"given.bin"_s, c.mimeType);
        EXPECT_EQ(model->sending()->uploadProgress(), 0.0);
        // The upload is the newest call. Its index is taken anew for each case because the calls
        // of earlier cases stay in the record.
        const int upload = next() - 1;
        EXPECT_EQ(service->calls()[upload].mimeType, c.mimeType);
        service->answer(upload, uploaded(u"https://f/1"_s, c.storedName));
        // Answering the upload makes the model send the message straight away, so that call
        // directly follows the upload.
        const auto& call = service->calls()[upload + 1];
        EXPECT_EQ(call.operation, u"sendInternalMessage"_s);
        EXPECT_EQ(call.type, c.kind);
        EXPECT_EQ(call.content, QString());
        EXPECT_EQ(call.mediaUrl, u"https://f/1"_s);
        EXPECT_EQ(call.fileName, c.fileName);
        EXPECT_FALSE(call.replyToId);
        // The MIME type makes the id unique for each case, so the three answers end up as three
        // messages.
        service->answer(upload + 1, stored(u"f-"_s + c.mimeType, c.kind));
        await(std::move(send));
        EXPECT_FALSE(model->sending()->uploadProgress());
        EXPECT_FALSE(model->sending()->isSending());
    }
    EXPECT_EQ(model->messages().size(), 3);
}

TEST_F(ChatSending, AtMostTenImagesGoInTheirOrderWhateverOrderTheyFinish)
{
    // A message must be there to reply to, so that the test can show the attachments leave the
    // reply alone.
    loadWith(run(1, 1));
    model->replyTo(u"m1"_s);
    auto send = model->sendImages(images(12));
    const int first = service->indexOf(u"uploadImage"_s);
    ASSERT_EQ(service->count(u"uploadImage"_s), 10);
    // Answers from last to first, so a list built in order of completion would come out reversed.
    // The call checked below must hold 0 to 9 all the same.
    for (int i = 9; i >= 0; --i) {
        EXPECT_EQ(service->calls()[first + i].mimeType, u"image/jpeg"_s);
        EXPECT_EQ(service->calls()[first + i].filename, u"anh-%1.jpg"_s.arg(i));
        service->answer(first + i, uploaded(u"https://i/%1"_s.arg(i)));
    }
    const auto& call = service->calls().last();
    ASSERT_EQ(call.operation, u"sendInternalImages"_s);
    QList<QString> expected;
    for (int i = 0; i < 10; ++i)
        expected.append(u"https://i/%1"_s.arg(i));
    EXPECT_EQ(call.ids, expected);
    EXPECT_FALSE(call.replyToId) << "attachments carry no reply";
    service->answer(next() - 1, stored(u"img"_s, u"image"_s));
    await(std::move(send));
    EXPECT_EQ(model->messages().last().id, u"img"_s);
    // The batch did not use the reply, so the choice is still there for the next text.
    EXPECT_EQ(model->replyingToId(), u"m1"_s);
}

TEST_F(ChatSending, OneFailingUploadCancelsTheOthersAndSendsNothing)
{
    // Must exist before the send starts, to catch the report the failure makes.
    fakes::ReportCapture reports;
    auto send = model->sendImages(images(3));
    // One upload is done, one fails and one is still waiting, so the failure meets both a finished
    // and a running neighbour.
    service->answer(0, uploaded(u"https://i/0"_s));
    service->fail(1, APIError(413, u"Ảnh quá lớn"_s));
    await(std::move(send));
    EXPECT_TRUE(service->wasCancelled(2)) << "the third upload was cancelled and awaited";
    EXPECT_EQ(service->count(u"sendInternalImages"_s), 0);
    EXPECT_EQ(model->errorMessage(), u"Ảnh quá lớn"_s);
    EXPECT_FALSE(model->sending()->uploadProgress());
    EXPECT_FALSE(model->sending()->isSending());
    EXPECT_TRUE(model->messages().isEmpty());
    ASSERT_EQ(reports.entries().size(), 1) << "the batch's failure, once; the cancelled uploads are not failures";
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InternalChatViewModel.sendImages"_s);
}

TEST_F(ChatSending, ProgressIsWeightedByBytesAndNeverMovesBack)
{
    // Of 4000 bytes the first image holds a quarter and the second three quarters. With the first
    // done, the second at 0.5 gives 0.25 + 0.75 × 0.5 = 0.625, and at 0.75 it gives 0.8125.
    QList<InternalChatViewModel::ImageItem> items{{QByteArray(1000, 'a'), u"a.jpg"_s},
                                                  {QByteArray(3000, 'b'), u"b.jpg"_s}};
    QSignalSpy changes(model->sending(), &SendProgress::uploadProgressChanged);
    auto send = model->sendImages(items);
    EXPECT_EQ(model->sending()->uploadProgress(), 0.0);
    // Copies of the handlers, since the second is called again after the send has ended.
    const ProgressHandler first = service->calls()[0].progress;
    const ProgressHandler second = service->calls()[1].progress;
    reportFromAnotherThread(first, 1.0);
    reportFromAnotherThread(second, 0.0);
    waitForProgress(0.25);
    reportFromAnotherThread(second, 0.5);
    waitForProgress(0.625);
    reportFromAnotherThread(second, 0.2); // late and out of order
    reportFromAnotherThread(second, std::nan(""));
    // The two reports before this one, a step back to 0.2 and a value that is not a number, must
    // change nothing. Taken at face value, 0.2 would have moved the total down to 0.4.
    reportFromAnotherThread(second, 0.75);
    waitForProgress(0.8125);
    EXPECT_EQ(changes.count(), 4) << "0, 0.25, 0.625, 0.8125";

    service->answer(0, uploaded(u"https://i/a"_s));
    service->answer(1, uploaded(u"https://i/b"_s));
    service->answer(2, stored(u"img"_s, u"image"_s));
    await(std::move(send));
    EXPECT_FALSE(model->sending()->uploadProgress());
    reportFromAnotherThread(second, 0.9); // after the end
    // Gives a report handed over to this thread the chance to arrive; without it the last check
    // could pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->sending()->uploadProgress());
}

} // namespace
