/*
 * Ties the composer's draft to the open internal chat. Nothing about the mention pop-up is stored:
 * its rows are worked out from the draft and the chat's members at each read, so a signal has to
 * follow when either changes. Picking a row rewrites the draft and notes the member as a pending
 * mention. Pasted pictures leave through the chat's launcher, not through the draft.
 */
#include "internalcomposerstate.h"

#include "clipboardpictures.h"
#include "composerrules.h"
#include "foundation/clock.h"
#include "internalchatviewmodel.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalComposerState::InternalComposerState(QObject* parent) : ChatComposerState(parent)
{
    connect(this, &InternalComposerState::draftChanged, this, &InternalComposerState::candidatesChanged);
    // The members: the pop-up's candidates and the tag action.
    connect(this, &InternalComposerState::chatStateChanged, this, &InternalComposerState::candidatesChanged);
    // Each newly set chat needs its own connection to its detail. The signal goes out even when
    // there is no internal chat, so the candidates and the tag action of the previous one do not
    // linger.
    connect(this, &InternalComposerState::chatChanged, this, [this] {
        if (InternalChatViewModel* chat = internalChat())
            connect(chat, &InternalChatViewModel::detailChanged, this, &InternalComposerState::chatStateChanged);
        Q_EMIT chatStateChanged();
    });
}

// Null when no chat is set or it is of another kind, so callers check before use.
InternalChatViewModel* InternalComposerState::internalChat() const
{
    return qobject_cast<InternalChatViewModel*>(chat());
}

void InternalComposerState::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    Q_EMIT importingChanged();
}

QVariantList InternalComposerState::mentionCandidates() const
{
    const std::optional<QString> query = InternalChatViewModel::mentionQuery(draft());
    if (!internalChat() || !query)
        return {};
    QVariantList rows;
    // A shorter list passes through mid() whole: three candidates give three rows.
    for (const InternalChatMember& member : internalChat()->mentionCandidates(*query).mid(0, InternalComposerRules::popupRows))
        rows.append(QVariant::fromValue(member));
    return rows;
}

bool InternalComposerState::offersTag() const
{
    return internalChat() && InternalComposerRules::offersTag(internalChat()->isGroup(), internalChat()->detail());
}

// Needs a loaded detail, since the name comes from its members; an unknown id changes nothing.
void InternalComposerState::pick(const QString& userId)
{
    if (!internalChat() || !internalChat()->detail())
        return;
    for (const InternalChatMember& member : internalChat()->detail()->members) {
        if (member.userId != userId)
            continue;
        // No new draft means the name could not be placed, and then no mention is noted either.
        const std::optional<QString> draft = InternalComposerRules::picked(this->draft(), member.name);
        if (!draft)
            return;
        setDraft(*draft);
        // Read after the draft is set and written back with one more entry, so earlier picks stay.
        // The map is keyed by user id: picking the same member twice keeps one entry.
        QMap<QString, QString> pending = pendingMentions();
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

bool InternalComposerState::clipboardHasImages() const
{
    return ClipboardPictures::available(QGuiApplication::clipboard()->mimeData());
}

void InternalComposerState::pasteImages()
{
    InternalChatViewModel* chat = internalChat();
    if (!chat)
        return;
    // One stamp, in whole seconds, serves all pictures of this paste.
    const qint64 stamp = Clock::system().now().toSecsSinceEpoch();
    const QList<InternalChatViewModel::ImageItem> encoded = InternalComposerRules::encodedPaste(
        ClipboardPictures::read(QGuiApplication::clipboard()->mimeData()), stamp);
    if (encoded.isEmpty()) {
        chat->setErrorMessage(u"Clipboard không có ảnh"_s);
        return;
    }
    // The task holds the chat and its own copy of the pictures, not the composer or the clipboard,
    // so either may change while it runs.
    chat->launch([chat, encoded]() -> QCoro::Task<> {
        // Each shrunk while the chat is there.
        QList<InternalChatViewModel::ImageItem> items;
        // One after another, which keeps the pictures in their pasted order.
        for (const InternalChatViewModel::ImageItem& item : encoded) {
            QCoro::Task<QByteArray> shrinking = chat->work().guarded([data = item.data] { return shrunk(data); });
            QByteArray jpeg = co_await std::move(shrinking);
            items.append({std::move(jpeg), item.filename});
        }
        // Reached only when all pictures are shrunk, so they go out in a single call.
        QCoro::Task<> sending = chat->sendImages(std::move(items));
        co_await std::move(sending);
    });
}

} // namespace marovelle
