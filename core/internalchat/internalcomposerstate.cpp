#include "internalcomposerstate.h"

#include "clipboardpictures.h"
#include "composerrules.h"
#include "foundation/clock.h"
#include "foundation/threadpool.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"
#include "internalchatviewmodel.h"
#include "media/imagecompressor.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalComposerState::InternalComposerState(QObject* parent) : QObject(parent)
{
    connect(this, &InternalComposerState::draftChanged, this, &InternalComposerState::candidatesChanged);
}

InternalComposerState::~InternalComposerState() = default;

void InternalComposerState::setChat(InternalChatViewModel* chat)
{
    if (m_chat == chat)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_chatConnections))
        disconnect(c);
    m_chatConnections.clear();
    m_chat = chat;
    if (chat) {
        m_chatConnections = {
            connect(chat, &InternalChatViewModel::detailChanged, this, &InternalComposerState::candidatesChanged),
            connect(chat, &InternalChatViewModel::detailChanged, this, &InternalComposerState::chatStateChanged),
            connect(chat, &InternalChatViewModel::usersChanged, this, &InternalComposerState::chatStateChanged),
            connect(chat, &InternalChatViewModel::replyingToChanged, this, &InternalComposerState::chatStateChanged),
        };
    }
    Q_EMIT chatChanged();
    Q_EMIT candidatesChanged();
    Q_EMIT chatStateChanged();
}

void InternalComposerState::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
}

void InternalComposerState::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
}

void InternalComposerState::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    Q_EMIT importingChanged();
}

void InternalComposerState::setPhotoItems(const QList<QUrl>& items)
{
    if (m_photoItems == items)
        return;
    m_photoItems = items;
    Q_EMIT photoItemsChanged();
    if (!items.isEmpty())
        sendPhotos(items);
}

QVariantMap InternalComposerState::pendingMentionMap() const
{
    QVariantMap map;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

bool InternalComposerState::canSend() const
{
    return ChatComposerRules::canSend(m_draft);
}

QVariantList InternalComposerState::mentionCandidates() const
{
    if (!m_chat)
        return {};
    const std::optional<QString> query = InternalChatViewModel::mentionQuery(m_draft);
    if (!query)
        return {};
    QVariantList rows;
    for (const InternalChatMember& member : m_chat->mentionCandidates(*query).mid(0, InternalComposerRules::popupRows))
        rows.append(QVariant::fromValue(member));
    return rows;
}

bool InternalComposerState::offersTag() const
{
    return m_chat && InternalComposerRules::offersTag(m_chat->isGroup(), m_chat->detail());
}

bool InternalComposerState::replying() const
{
    return m_chat && m_chat->replyTo().has_value();
}

QString InternalComposerState::replyTitle() const
{
    if (!replying())
        return {};
    return u"Đang trả lời "_s + m_chat->name(m_chat->replyTo()->senderId);
}

QString InternalComposerState::replyPreview() const
{
    return replying() ? m_chat->replyTo()->previewText() : QString();
}

void InternalComposerState::pick(const QString& userId)
{
    if (!m_chat || !m_chat->detail())
        return;
    for (const InternalChatMember& member : m_chat->detail()->members) {
        if (member.userId != userId)
            continue;
        const std::optional<QString> draft = InternalComposerRules::picked(m_draft, member.name);
        if (!draft)
            return;
        setDraft(*draft);
        QMap<QString, QString> pending = m_pending;
        pending.insert(member.userId, member.name);
        setPending(std::move(pending));
        setFocused(true);
        return;
    }
}

void InternalComposerState::tag()
{
    setDraft(InternalComposerRules::tagged(m_draft));
    setFocused(true);
}

void InternalComposerState::sendDraft()
{
    const QString text = m_draft;
    if (!ChatComposerRules::canSend(text) || !m_chat)
        return;
    const QMap<QString, QString> picked = m_pending;
    const QList<QString> ids = InternalComposerRules::mentionIds(text, picked);
    setDraft(QString());
    setPending({});
    setFocused(true);
    processWorkLauncher()([this, chat = QPointer<InternalChatViewModel>(m_chat), text, ids, picked]() -> QCoro::Task<> {
        QCoro::Task<bool> sendCall = m_work.guarded([chat, text, ids]() -> QCoro::Task<bool> {
            bool accepted = false;
            // A chat that closes meanwhile took nothing.
            auto sent = unlessOwnerGone([&]() -> QCoro::Task<> {
                if (chat)
                    accepted = co_await chat->send(text, ids);
            });
            co_await std::move(sent);
            co_return accepted;
        });
        const bool accepted = co_await std::move(sendCall);
        // A refused or failed text comes back over whatever was typed since, with the colleagues it mentions:
        // a retry without them would reach nobody's notifications. The reply stays on the chat until a send
        // succeeds.
        if (!accepted) {
            setDraft(text);
            setPending(picked);
        }
    });
}

bool InternalComposerState::clipboardHasImages() const
{
    return ClipboardPictures::available(QGuiApplication::clipboard()->mimeData());
}

void InternalComposerState::pasteImages()
{
    if (!m_chat)
        return;
    const qint64 stamp = Clock::system().now().toSecsSinceEpoch();
    const QList<InternalChatViewModel::ImageItem> encoded = InternalComposerRules::encodedPaste(
        ClipboardPictures::read(QGuiApplication::clipboard()->mimeData()), stamp);
    if (encoded.isEmpty()) {
        m_chat->setErrorMessage(u"Clipboard không có ảnh"_s);
        return;
    }
    QPointer<InternalChatViewModel> chat(m_chat);
    processWorkLauncher()([chat, encoded]() -> QCoro::Task<> {
        QList<InternalChatViewModel::ImageItem> items;
        for (const InternalChatViewModel::ImageItem& item : encoded) {
            auto shrinking = ImageCompressor::compress(item.data, ChatComposerRules::photoMaxDimension,
                                                       ChatComposerRules::photoQuality);
            ImageCompressor::Result jpeg = co_await std::move(shrinking);
            items.append({jpeg.data, item.filename});
        }
        if (chat)
            co_await chat->sendImages(std::move(items));
    });
}

void InternalComposerState::choosePhotos(const QList<QUrl>& files)
{
    setPhotoItems(files.mid(0, InternalComposerRules::maxPhotos));
}

void InternalComposerState::sendPhotos(QList<QUrl> picked)
{
    const qint64 stamp = Clock::system().now().toSecsSinceEpoch();
    // One after another: each photo is read and shrunk before the next.
    processWorkLauncher()([this, chat = QPointer<InternalChatViewModel>(m_chat), picked, stamp]() -> QCoro::Task<> {
        QCoro::Task<> sendCall = m_work.guarded([chat, picked, stamp]() -> QCoro::Task<> {
            QList<std::optional<QByteArray>> photos;
            for (const QUrl& file : picked) {
                const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
                auto reading = onThreadPool([path]() -> QByteArray {
                    QFile picture(path);
                    return !path.isEmpty() && picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
                });
                const QByteArray bytes = co_await std::move(reading);
                if (bytes.isEmpty()) {
                    photos.append(std::nullopt);
                    continue;
                }
                auto shrinking = ImageCompressor::compress(bytes, ChatComposerRules::photoMaxDimension,
                                                           ChatComposerRules::photoQuality);
                ImageCompressor::Result jpeg = co_await std::move(shrinking);
                photos.append(jpeg.data);
            }
            QList<InternalChatViewModel::ImageItem> items = InternalComposerRules::numberedByPosition(photos, stamp);
            auto sent = unlessOwnerGone([&]() -> QCoro::Task<> {
                if (chat)
                    co_await chat->sendImages(std::move(items));
            });
            co_await std::move(sent);
        });
        co_await std::move(sendCall);
        setPhotoItems({});
    });
}

void InternalComposerState::setPending(QMap<QString, QString> pending)
{
    if (m_pending == pending)
        return;
    m_pending = std::move(pending);
    Q_EMIT pendingMentionsChanged();
}

} // namespace marovelle
