// Sending: typed text, a photo and a resend, each shown at once as a local message that the stored copy
// replaces or that ends failed.

#include "chatviewmodel.h"

#include "foundation/clock.h"

#include <QCoreApplication>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle {

MessageMetadata ChatViewModel::quoteMetadata(const Message& message) const
{
    MessageMetadata quote;
    if (message.messageType == u"text")
        quote.replyToPreview = message.content;
    else if (message.messageType == u"image")
        quote.replyToPreview = u"[Hình ảnh]"_s;
    else
        quote.replyToPreview = u"[Tệp đính kèm]"_s;
    if (message.senderType == SenderType::Agent)
        quote.replyToSenderName = u"Bạn"_s;
    else if (message.metadata && message.metadata->senderName)
        quote.replyToSenderName = message.metadata->senderName;
    else
        quote.replyToSenderName = m_conversation.displayName();
    return quote;
}

Message ChatViewModel::localMessage(QString content, QString type, std::optional<MessageMetadata> metadata) const
{
    Message local;
    local.id = u"local-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    local.conversationId = m_conversation.id;
    local.senderType = SenderType::Agent;
    local.content = std::move(content);
    local.messageType = std::move(type);
    local.createdAt = m_clock->now();
    local.metadata = std::move(metadata);
    local.isPending = true;
    return local;
}

QCoro::Task<> ChatViewModel::send(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        co_return;
    const std::optional<Message> replied = replyingTo();
    setReplyingTo(std::nullopt); // the reply bar closes as soon as the member sends
    std::optional<MessageMetadata> quote;
    std::optional<QString> replyTo;
    if (replied) {
        quote = quoteMetadata(*replied);
        replyTo = replied->id;
    }
    Message local = localMessage(trimmed, u"text"_s, std::move(quote));
    // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
    const QString type = u"text"_s;
    co_await deliver(std::move(local), type, std::nullopt, std::move(replyTo));
}

QCoro::Task<> ChatViewModel::deliver(Message local, QString type, std::optional<QString> mediaUrl,
                                     std::optional<QString> replyTo)
{
    const QString localId = local.id;
    m_flow.append(local);
    const LoadState::BusyHold sendingHeld = sending()->holdSending();
    auto sendCall = work().run(
        u"ChatViewModel.send"_s,
        [service = m_service, id = m_conversation.id, content = local.content, type = std::move(type),
         mediaUrl = std::move(mediaUrl), replyTo = std::move(replyTo)] {
            return service->sendMessage(id, content, type, mediaUrl, replyTo);
        },
        LoadState::Busy::Quiet);
    const std::optional<Message> stored = co_await std::move(sendCall);
    if (stored)
        replace(localId, *stored);
    else
        markFailed(localId);
}

void ChatViewModel::replace(const QString& localId, const Message& stored)
{
    const qsizetype at = indexOf(localId);
    if (at < 0)
        return; // deleted meanwhile, or a load replaced the list: the next refresh brings the stored copy
    if (indexOf(stored.id) >= 0)
        m_flow.list().setRange(at, at + 1, {}); // a refresh already merged the stored copy
    else
        m_flow.list().setRange(at, at + 1, {stored});
}

void ChatViewModel::markFailed(const QString& localId)
{
    const qsizetype at = indexOf(localId);
    if (at < 0)
        return;
    Message failed = messages()[at];
    failed.isPending = false;
    failed.status = MessageStatus::Failed;
    m_flow.list().setRow(at, failed);
}

QCoro::Task<> ChatViewModel::sendImage(QByteArray data, QString filename, QString mimeType)
{
    Message local = localMessage(u"[Hình ảnh]"_s, u"image"_s, std::nullopt);
    const QString localId = local.id;
    m_flow.append(local);
    const LoadState::BusyHold sendingHeld = sending()->holdSending();
    sending()->startUpload();

    // Reports may come from any thread; each one hops to the GUI thread. A report that arrives after this
    // send ended (no progress shown), or after the model went, is dropped.
    auto report = whileAlive(sending(), [progress = sending()](double fraction) { progress->advanceUpload(fraction); });
    ProgressHandler progress = [report](double fraction) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report, fraction] { report(fraction); }, Qt::QueuedConnection);
    };
    const QString where = u"ChatViewModel.sendImage"_s;
    auto uploadCall = work().run(
        where,
        [service = m_service, data = std::move(data), filename = std::move(filename), mimeType = std::move(mimeType),
         progress = std::move(progress)] { return service->uploadImage(data, filename, mimeType, progress); },
        LoadState::Busy::Quiet);
    const std::optional<UploadResult> uploaded = co_await std::move(uploadCall);
    std::optional<Message> stored;
    // The photo's message is sent only while the chat is still there (run() ends the work otherwise).
    if (uploaded) {
        auto sendCall = work().run(
            where,
            [service = m_service, id = m_conversation.id, url = uploaded->url] {
                const QString type = u"image"_s;
                return service->sendMessage(id, url, type, url);
            },
            LoadState::Busy::Quiet);
        stored = co_await std::move(sendCall);
    }
    if (stored)
        replace(localId, *stored);
    else
        markFailed(localId);
    sending()->endUpload();
}

QCoro::Task<> ChatViewModel::resend(Message message)
{
    // The photo of a failed image is not kept, so only text can go again.
    if (message.status != MessageStatus::Failed || message.messageType != u"text")
        co_return;
    m_flow.remove(message.id);
    Message local = localMessage(message.content, u"text"_s, std::nullopt);
    const QString type = u"text"_s;
    co_await deliver(std::move(local), type, std::nullopt, std::nullopt);
}

} // namespace marovelle
