// Sending: typed text, a photo and a resend, each shown at once as a local message that the stored copy
// replaces or that ends failed (chat/chatflow.h).

#include "chatviewmodel.h"

#include "foundation/clock.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<Message> CustomerChat::sendText(QString text, std::optional<QString> replyTo, QList<QString>) const
{
    const QString type = u"text"_s;
    return service->sendMessage(conversationId, std::move(text), type, std::nullopt, std::move(replyTo));
}

Message CustomerChat::localText(const QString& text, const std::optional<Message>& replied) const
{
    return model->localMessage(text, u"text"_s, replied ? std::optional(model->quoteMetadata(*replied)) : std::nullopt);
}

std::optional<QString> CustomerChat::resendable(const Message& m)
{
    if (m.status != MessageStatus::Failed || m.messageType != u"text")
        return std::nullopt;
    return m.content;
}

void CustomerChat::markFailed(Message& m)
{
    m.isPending = false;
    m.status = MessageStatus::Failed;
}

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

QCoro::Task<> ChatViewModel::sendImage(QByteArray data, QString filename, QString mimeType)
{
    Message local = localMessage(u"[Hình ảnh]"_s, u"image"_s, std::nullopt);
    QCoro::Task<bool> delivery = m_flow.deliver(
        where("sendImage"), std::move(local), true,
        [service = m_service, id = m_conversation.id, data = std::move(data), filename = std::move(filename),
         mimeType = std::move(mimeType), progress = uploadReporter(),
         alive = QPointer<ChatViewModel>(this)]() -> QCoro::Task<Message> {
            QCoro::Task<UploadResult> upload = service->uploadImage(data, filename, mimeType, progress);
            const UploadResult uploaded = co_await std::move(upload);
            // The photo's message is sent only while the chat is still there.
            if (!alive)
                throw CancelledError();
            const QString type = u"image"_s;
            QCoro::Task<Message> store = service->sendMessage(id, uploaded.url, type, uploaded.url);
            co_return co_await std::move(store);
        });
    co_await std::move(delivery);
}

} // namespace marovelle
