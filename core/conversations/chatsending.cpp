// Sending: typed text, a photo and a resend, each shown at once as a local message that the stored copy
// replaces or that ends failed (chat/chatmodel.h); reactions (shown at once, then confirmed or rolled back)
// and deletion.

#include "chatviewmodel.h"

#include "messagebubblerules.h"
#include "chat/chatcomposerrules.h"
#include "foundation/clock.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle {

// Hands back the service's task without awaiting it, so an error surfaces where the caller awaits.
// Mentions are accepted for the base interface but dropped: sendMessage() has no parameter for
// them.
QCoro::Task<Message> CustomerChatBackend::sendText(QString text, std::optional<QString> replyTo, QList<QString>) const
{
    const QString type = u"text"_s;
    return m_service->sendMessage(m_conversationId, std::move(text), type, std::nullopt, std::move(replyTo));
}

// The quote is built here from the replied message itself, so the bubble can show it while the
// service call, which carries only an id, is still under way.
Message CustomerChatBackend::localText(const QString& text, const std::optional<Message>& replied) const
{
    return localMessage(text, u"text"_s, replied ? std::optional(quoteMetadata(*replied)) : std::nullopt);
}

// Returns the text to send again, or nothing when the message can't go again. The type check
// matters because a failed photo's content is just the "[Hình ảnh]" label, which would otherwise
// go out as text.
std::optional<QString> CustomerChatBackend::resendable(const Message& m) const
{
    if (m.status != MessageStatus::Failed || m.messageType != u"text")
        return std::nullopt;
    return m.content;
}

// Both fields change together: a message left pending would still count as waiting, and one
// without Failed would not be offered by resendable(). The id stays as it was, so the row still
// counts as local.
void CustomerChatBackend::markFailed(Message& m) const
{
    m.isPending = false;
    m.status = MessageStatus::Failed;
}

// Builds the quote shown in a reply. Non-text messages are quoted by a fixed label, since their
// content may be just a URL: sendImage() stores the upload's address as content.
MessageMetadata CustomerChatBackend::quoteMetadata(const Message& message) const
{
    MessageMetadata quote;
    if (message.messageType == u"text")
        quote.replyToPreview = message.content;
    else if (message.messageType == u"image")
        quote.replyToPreview = u"[Hình ảnh]"_s;
    else
        quote.replyToPreview = u"[Tệp đính kèm]"_s;
    // Agent is tested first, so an own message is quoted as "Bạn" even if its metadata carries a
    // sender name. Otherwise the message's own sender name wins over the conversation's contact
    // name.
    if (message.senderType == SenderType::Agent)
        quote.replyToSenderName = u"Bạn"_s;
    else if (message.metadata && message.metadata->senderName)
        quote.replyToSenderName = message.metadata->senderName;
    else
        quote.replyToSenderName = m_contactName;
    return quote;
}

// The "local-" prefix sets these ids apart from stored ones, and the UUID keeps two identical
// texts apart. Status is left at its default; only markFailed() sets Failed.
Message CustomerChatBackend::localMessage(QString content, QString type, std::optional<MessageMetadata> metadata) const
{
    Message local;
    local.id = u"local-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    local.conversationId = m_conversationId;
    local.senderType = SenderType::Agent;
    local.content = std::move(content);
    local.messageType = std::move(type);
    local.createdAt = m_clock->now();
    local.metadata = std::move(metadata);
    local.isPending = true;
    return local;
}

// With 👍 already set by "Bạn", 👍 again leaves no own entry, while ❤ removes 👍 and appends ❤ last.
// Entries under other names keep their order.
void CustomerChatBackend::toggleReaction(Message& m, const QString& icon) const
{
    const QString own = u"Bạn"_s;
    const auto mine = std::find_if(m.reactions.begin(), m.reactions.end(),
                                   [&own](const MessageReaction& r) { return r.reactorName == own; });
    if (mine != m.reactions.end()) {
        // Compared before the erase, which invalidates the iterator.
        const bool same = mine->icon == icon;
        m.reactions.erase(mine);
        if (same)
            return;
    }
    m.reactions.append(MessageReaction{icon, own});
}

QCoro::Task<CustomerChatBackend::Reactions> CustomerChatBackend::react(QString messageId, QString icon) const
{
    return m_service->react(m_conversationId, std::move(messageId), std::move(icon));
}

QCoro::Task<> CustomerChatBackend::deleteMessage(QString messageId) const
{
    return m_service->deleteMessage(m_conversationId, std::move(messageId));
}

// The local image message and the work behind it go to deliver() together. The closure owns the
// bytes, names and service pointer instead of capturing this, so upload and store can finish after
// the model is gone.
QCoro::Task<> ChatViewModel::sendImage(QByteArray data, QString filename, QString mimeType)
{
    QCoro::Task<bool> delivery = deliver(
        where("sendImage"), m_chat->localMessage(u"[Hình ảnh]"_s, u"image"_s, std::nullopt), true,
        [service = m_service, id = m_conversationId, data = std::move(data), filename = std::move(filename),
         mimeType = std::move(mimeType), progress = uploadReporter()]() -> QCoro::Task<Message> {
            QCoro::Task<UploadResult> upload = service->uploadImage(data, filename, mimeType, progress);
            // A failed upload throws here, before anything is posted to the conversation.
            const UploadResult uploaded = co_await std::move(upload);
            const QString type = u"image"_s;
            // The uploaded URL goes out twice, as content and as media URL. The four-argument
            // overload is used, so a photo carries no reply link.
            QCoro::Task<Message> store = service->sendMessage(id, uploaded.url, type, uploaded.url);
            co_return co_await std::move(store);
        });
    co_await std::move(delivery);
}

QCoro::Task<> ChatViewModel::sendPhotos(QList<std::optional<QByteArray>> photos, qint64 stamp)
{
    // Only the first entry counts: an unreadable photo followed by a good one sends nothing, and
    // no local message appears.
    if (photos.isEmpty() || !photos.first())
        co_return;
    const QString name = ChatComposerRules::photoFileName(stamp);
    const QString type = u"image/jpeg"_s;
    QCoro::Task<> sending = sendImage(*photos.first(), name, type);
    co_await std::move(sending);
}

// Empty while no message is being replied to.
QString ChatViewModel::replyTitle() const
{
    return replyingTo() ? MessageBubbleRules::replyTitle(*replyingTo(), m_chat->contactName()) : QString();
}

QString ChatViewModel::replyPreview() const
{
    return replyingTo() ? MessageBubbleRules::replyPreview(*replyingTo()) : QString();
}

} // namespace marovelle
