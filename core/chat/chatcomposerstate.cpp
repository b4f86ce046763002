/*
 * Holds what a member has prepared in a chat composer (draft, focus, picked mentions and photos)
 * and hands it to the current chat. sendDraft() empties the composer at once and, where the chat's
 * policy says so, fills it again if the text was not stored. Photos go through setPhotoItems(): a
 * non-empty list starts the reading, shrinking and sending, and the list is emptied when that is
 * done. Both jobs are launched on the chat, with the send itself guarded by m_own. Without a chat
 * nothing is sent.
 */
#include "chatcomposerstate.h"

#include "chatcomposerrules.h"
#include "foundation/clock.h"
#include "foundation/threadpool.h"
#include "media/imagecompressor.h"

#include <QFile>

namespace marovelle {

namespace {

// The chat's send of the text, false when it failed or was cancelled.
QCoro::Task<bool> storedText(ChatModelBase* chat, QString text, QList<QString> mentions)
{
    try {
        QCoro::Task<bool> sending = chat->sendText(std::move(text), std::move(mentions));
        co_return co_await std::move(sending);
    } catch (const CancelledError&) {
        co_return false;
    }
}

// A cancelled send ends here as a normal return, so cancellation does not travel on as an
// exception from this coroutine.
QCoro::Task<> sentPhotos(ChatModelBase* chat, QList<std::optional<QByteArray>> photos, qint64 stamp)
{
    try {
        QCoro::Task<> sending = chat->sendPhotos(std::move(photos), stamp);
        co_await std::move(sending);
    } catch (const CancelledError&) {
    }
}

} // namespace

void ChatComposerState::setChat(ChatModelBase* chat)
{
    if (m_chat == chat)
        return;
    // Without this the previous chat's reply changes would still be announced as this composer's.
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = chat;
    if (chat) {
        connect(chat, &ChatModelBase::replyingToChanged, this, &ChatComposerState::replyChanged);
        connect(chat, &ChatModelBase::replyTextsChanged, this, &ChatComposerState::replyChanged);
    }
    Q_EMIT chatChanged();
    // The reply state is read from the chat, so switching chats can change it without either chat
    // signalling.
    Q_EMIT replyChanged();
}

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

QVariantMap ChatComposerState::pendingMentionMap() const
{
    QVariantMap map;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void ChatComposerState::setPending(QMap<QString, QString> pending)
{
    if (m_pending == pending)
        return;
    m_pending = std::move(pending);
    Q_EMIT pendingMentionsChanged();
}

void ChatComposerState::sendDraft()
{
    // The untrimmed draft is kept so that a failed send can give back exactly what was typed,
    // while the trimmed text is what goes out.
    const QString typed = m_draft;
    if (!m_chat || !ChatComposerRules::canSend(typed))
        return;
    const QString text = typed.trimmed();
    const QMap<QString, QString> picked = m_pending;
    // Cleared before the send starts: a second call meanwhile finds an empty draft and returns
    // instead of sending the text twice. The copies above must therefore be taken first.
    setPending({});
    setDraft(QString());
    setFocused(true);
    // The job keeps the chat it began with, since setChat() may replace m_chat while the send is
    // running.
    ChatModelBase* chat = m_chat;
    chat->launch([this, chat, text, typed, picked, givesBack = chat->policy().givesBackFailedText]() -> QCoro::Task<> {
        // The send runs to its end; what follows it only while the composer stays.
        QCoro::Task<bool> sending = m_own.guarded([chat, text, mentions = ChatComposerRules::mentionIds(text, picked)] {
            return storedText(chat, text, mentions);
        });
        const bool stored = co_await std::move(sending);
        // A text not stored (a failure, or a cancellation while the composer stays) comes back with the
        // colleagues it mentions: a retry without them would reach nobody's notifications. The reply stays on
        // the chat until a send succeeds, so a text that comes back answers the same message.
        if (!stored && givesBack) {
            setDraft(typed);
            setPending(picked);
        }
    });
}

void ChatComposerState::cancelReply()
{
    if (m_chat)
        m_chat->cancelReply();
}

void ChatComposerState::choosePhotos(const QList<QUrl>& files)
{
    // Keeps the first photos up to the chat's limit: with a limit of 10, a pick of 12 loses its
    // last two. Without a chat the limit is 0, so the list becomes empty.
    setPhotoItems(files.mid(0, m_chat ? m_chat->policy().photosPerPick : 0));
}

void ChatComposerState::setPhotoItems(const QList<QUrl>& items)
{
    // The same list set again during its send does not start a second one. Once the send has
    // emptied the list, the same photos can be picked again.
    if (m_photoItems == items)
        return;
    m_photoItems = items;
    Q_EMIT photoItemsChanged();
    if (!items.isEmpty())
        sendPhotos(items);
}

void ChatComposerState::sendPhotos(QList<QUrl> picked)
{
    if (!m_chat)
        return;
    // Taken once, before the slow shrinking, so the whole batch shares one stamp.
    const qint64 stamp = Clock::system().now().toSecsSinceEpoch();
    ChatModelBase* chat = m_chat;
    chat->launch([this, chat, picked, stamp]() -> QCoro::Task<> {
        // One after another: each photo is read and shrunk before the next, while the chat is there.
        QList<std::optional<QByteArray>> photos;
        for (const QUrl& file : picked) {
            QCoro::Task<QByteArray> shrinking = chat->work().guarded([file] { return shrunkPhoto(file); });
            const QByteArray jpeg = co_await std::move(shrinking);
            // A photo that could not be read or shrunk keeps its place as an empty entry: three
            // picks with a bad second one give data, nothing, data.
            photos.append(jpeg.isEmpty() ? std::nullopt : std::optional(jpeg));
        }
        QCoro::Task<> sending = m_own.guarded([chat, photos, stamp] { return sentPhotos(chat, photos, stamp); });
        co_await std::move(sending);
        // An empty list only signals the change; it does not start another send.
        setPhotoItems({});
    });
}

QCoro::Task<QByteArray> ChatComposerState::shrunkPhoto(QUrl file)
{
    // A URL that is not a local file gets an empty path, which reads as no bytes and so ends as a
    // failed photo.
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    // The file is read on the thread pool so that a large picture does not block the calling
    // thread. The lambda owns a copy of the path.
    auto reading = onThreadPool([path]() -> QByteArray {
        QFile picture(path);
        return !path.isEmpty() && picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    });
    QByteArray bytes = co_await std::move(reading);
    // An unreadable or empty file stops here and never reaches the compressor; the caller takes
    // the empty result as a failure.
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
