#include "internalcomposerstate.h"

#include "clipboardpictures.h"
#include "composerrules.h"
#include "foundation/clock.h"
#include "foundation/loadstate.h"
#include "internalchatviewmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalComposerState::InternalComposerState(QObject* parent) : ChatComposerState(parent)
{
    connect(this, &InternalComposerState::draftChanged, this, &InternalComposerState::candidatesChanged);
    // The members and their names: the pop-up's candidates and the reply bar's author.
    connect(this, &InternalComposerState::chatStateChanged, this, &InternalComposerState::candidatesChanged);
    connect(this, &InternalComposerState::chatStateChanged, this, &InternalComposerState::replyChanged);
}

InternalChatViewModel* InternalComposerState::chat() const
{
    return static_cast<InternalChatViewModel*>(chatModel()); // only setChat() sets it
}

void InternalComposerState::setChat(InternalChatViewModel* chat)
{
    if (this->chat() == chat)
        return;
    if (this->chat())
        disconnect(this->chat(), nullptr, this, nullptr);
    if (chat) {
        connect(chat, &InternalChatViewModel::detailChanged, this, &InternalComposerState::chatStateChanged);
        connect(chat, &InternalChatViewModel::usersChanged, this, &InternalComposerState::chatStateChanged);
    }
    watch(chat);
    Q_EMIT chatStateChanged();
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

QVariantList InternalComposerState::mentionCandidates() const
{
    if (!chat())
        return {};
    const std::optional<QString> query = InternalChatViewModel::mentionQuery(draft());
    if (!query)
        return {};
    QVariantList rows;
    for (const InternalChatMember& member : chat()->mentionCandidates(*query).mid(0, InternalComposerRules::popupRows))
        rows.append(QVariant::fromValue(member));
    return rows;
}

bool InternalComposerState::offersTag() const
{
    return chat() && InternalComposerRules::offersTag(chat()->isGroup(), chat()->detail());
}

ChatComposerState::ReplyTexts InternalComposerState::replyTexts() const
{
    const InternalMessage& quoted = *chat()->replyingTo();
    return {u"Đang trả lời "_s + chat()->name(quoted.senderId), quoted.previewText()};
}

void InternalComposerState::pick(const QString& userId)
{
    if (!chat() || !chat()->detail())
        return;
    for (const InternalChatMember& member : chat()->detail()->members) {
        if (member.userId != userId)
            continue;
        const std::optional<QString> draft = InternalComposerRules::picked(this->draft(), member.name);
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
    setDraft(InternalComposerRules::tagged(draft()));
    setFocused(true);
}

std::function<QCoro::Task<bool>()> InternalComposerState::sendOf(const QString& text)
{
    const QMap<QString, QString> picked = m_pending;
    setPending({});
    return [composer = QPointer(this), chat = QPointer(chat()), text, picked]() -> QCoro::Task<bool> {
        bool stored = false;
        // A text that comes back (not stored, or cancelled while the composer stays) brings the colleagues it
        // mentions: a retry without them would reach nobody's notifications.
        const auto giveBack = qScopeGuard([&stored, composer, picked] {
            if (!stored && composer)
                composer->setPending(picked);
        });
        // A chat that closes meanwhile took nothing.
        auto sent = unlessOwnerGone([&]() -> QCoro::Task<> {
            if (!chat)
                co_return;
            QCoro::Task<bool> sending = chat->send(text, InternalComposerRules::mentionIds(text, picked));
            stored = co_await std::move(sending);
        });
        co_await std::move(sent);
        co_return stored;
    };
}

bool InternalComposerState::clipboardHasImages() const
{
    return ClipboardPictures::available(QGuiApplication::clipboard()->mimeData());
}

void InternalComposerState::pasteImages()
{
    if (!chat())
        return;
    const qint64 stamp = Clock::system().now().toSecsSinceEpoch();
    const QList<InternalChatViewModel::ImageItem> encoded = InternalComposerRules::encodedPaste(
        ClipboardPictures::read(QGuiApplication::clipboard()->mimeData()), stamp);
    if (encoded.isEmpty()) {
        chat()->setErrorMessage(u"Clipboard không có ảnh"_s);
        return;
    }
    launch([chat = QPointer(chat()), encoded]() -> QCoro::Task<> {
        QList<InternalChatViewModel::ImageItem> items;
        for (const InternalChatViewModel::ImageItem& item : encoded) {
            auto shrinking = shrunk(item.data);
            QByteArray jpeg = co_await std::move(shrinking);
            items.append({std::move(jpeg), item.filename});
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
    launch([composer = QPointer(this), chat = QPointer(chat()), picked, stamp]() -> QCoro::Task<> {
        QList<std::optional<QByteArray>> photos;
        for (const QUrl& file : picked) {
            auto shrinking = shrunkPhoto(file);
            const QByteArray jpeg = co_await std::move(shrinking);
            photos.append(jpeg.isEmpty() ? std::nullopt : std::optional(jpeg));
        }
        QList<InternalChatViewModel::ImageItem> items = InternalComposerRules::numberedByPosition(photos, stamp);
        auto sent = unlessOwnerGone([&]() -> QCoro::Task<> {
            if (chat)
                co_await chat->sendImages(std::move(items));
        });
        co_await std::move(sent);
        if (composer)
            composer->setPhotoItems({});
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
