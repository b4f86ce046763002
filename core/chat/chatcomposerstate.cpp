#include "chatcomposerstate.h"

#include "chatcomposerrules.h"
#include "chatmodel.h"
#include "foundation/threadpool.h"
#include "media/imagecompressor.h"

#include <QFile>
#include <QScopeGuard>

namespace marovelle {

void ChatComposerState::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
}

void ChatComposerState::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
}

bool ChatComposerState::canSend() const
{
    return ChatComposerRules::canSend(m_draft);
}

bool ChatComposerState::replying() const
{
    return m_chat && !m_chat->replyingToId().isEmpty();
}

SendProgress* ChatComposerState::sending() const
{
    return m_chat ? m_chat->sending() : nullptr;
}

void ChatComposerState::watch(ChatModelBase* chat)
{
    if (m_chat == chat)
        return;
    disconnect(m_replyConnection);
    m_chat = chat;
    if (chat)
        m_replyConnection = connect(chat, &ChatModelBase::replyingToChanged, this, &ChatComposerState::replyChanged);
    Q_EMIT chatChanged();
    Q_EMIT replyChanged();
}

void ChatComposerState::launch(std::function<QCoro::Task<>()> work) const
{
    (m_chat ? m_chat->launcher() : processWorkLauncher())(std::move(work));
}

void ChatComposerState::sendDraft()
{
    const QString typed = m_draft;
    if (!m_chat || !ChatComposerRules::canSend(typed))
        return;
    std::function<QCoro::Task<bool>()> send = sendOf(typed.trimmed());
    setDraft(QString());
    setFocused(true);
    launch([composer = QPointer(this), send = std::move(send), typed]() -> QCoro::Task<> {
        bool stored = false;
        // A text not stored (a failure, or a cancellation while the composer stays) comes back. The reply stays
        // on the chat until a send succeeds, so a text that comes back answers the same message.
        const auto giveBack = qScopeGuard([&stored, composer, typed] {
            if (!stored && composer && composer->givesBackOnFailure())
                composer->setDraft(typed);
        });
        QCoro::Task<bool> sending = send();
        stored = co_await std::move(sending);
    });
}

void ChatComposerState::cancelReply()
{
    if (m_chat)
        m_chat->cancelReply();
}

QCoro::Task<QByteArray> ChatComposerState::shrunkPhoto(QUrl file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    auto reading = onThreadPool([path]() -> QByteArray {
        QFile picture(path);
        return !path.isEmpty() && picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    });
    QByteArray bytes = co_await std::move(reading);
    if (bytes.isEmpty())
        co_return QByteArray();
    co_return co_await shrunk(std::move(bytes));
}

QCoro::Task<QByteArray> ChatComposerState::shrunk(QByteArray picture)
{
    auto shrinking =
        ImageCompressor::compress(std::move(picture), ChatComposerRules::photoMaxDimension, ChatComposerRules::photoQuality);
    ImageCompressor::Result jpeg = co_await std::move(shrinking);
    co_return std::move(jpeg.data);
}

} // namespace marovelle
