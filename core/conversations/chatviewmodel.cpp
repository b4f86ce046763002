// The chat model's state, its start from the cache and its reading operations.

#include "chatviewmodel.h"

#include "foundation/listcache.h"
#include "foundation/clock.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QList<Message> reversed(QList<Message> page)
{
    std::reverse(page.begin(), page.end());
    return page;
}

// Only what the service has stored counts against its total: a failed local message would otherwise end
// paging one page early.
qsizetype storedCount(const QList<Message>& messages)
{
    return std::count_if(messages.cbegin(), messages.cend(),
                         [](const Message& m) { return !m.isPending && !MessageListModel::isLocal(m); });
}

} // namespace

ChatViewModel::ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                             QObject* parent)
    : QObject(parent), m_conversation(std::move(conversation)), m_service(std::move(service)), m_cache(cache),
      m_clock(&Clock::system()), m_launch(processWorkLauncher())
{
    connect(&m_load, &LoadState::busyChanged, this, &ChatViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &ChatViewModel::errorMessageChanged);
    connect(&m_older, &LoadState::busyChanged, this, &ChatViewModel::isLoadingOlderChanged);
    connect(&m_sending, &SendProgress::isSendingChanged, this, &ChatViewModel::isSendingChanged);
    connect(&m_sending, &SendProgress::uploadProgressChanged, this, &ChatViewModel::uploadProgressChanged);
    if (m_cache) {
        if (auto cached = m_cache->load<QList<Message>>(cacheKey(m_conversation.id)); cached && !cached->isEmpty())
            m_messages.setRows(*cached);
    }
}

ChatViewModel::~ChatViewModel() = default;

QString ChatViewModel::statusText() const
{
    return json::rawValue(m_conversation.status);
}

QString ChatViewModel::orderDraftSourceId() const
{
    const QList<Message>& list = messages();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (!it->isPending && it->status != MessageStatus::Failed)
            return it->id;
    }
    return {};
}

QCoro::Task<> ChatViewModel::load()
{
    auto loadCall = m_load.run(
        u"ChatViewModel.load"_s,
        [service = m_service, id = m_conversation.id] { return service->messages(id, 1, pageSize); },
        messages().isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);
    const std::optional<Paged<Message>> page = co_await std::move(loadCall);
    if (!page)
        co_return;
    // Messages of this device that the service has not stored (sending, or failed with their text) stay
    // after the page: replacing them would lose a failed message and what the member typed.
    QList<Message> loaded = reversed(page->data);
    for (const Message& message : messages()) {
        if (MessageListModel::isLocal(message))
            loaded.append(message);
    }
    setMessages(loaded);
    m_olderPage = 1;
    setHasOlder(page->data.size() < page->total);
    m_load.clearError();
    persist();
    m_load.launch([this]() -> QCoro::Task<> { co_await markReadIfNeeded(true); });
}

QCoro::Task<> ChatViewModel::refresh()
{
    // A background refresh: its failure is reported, never shown.
    auto refreshCall = m_load.run(
        u"ChatViewModel.refresh"_s,
        [service = m_service, id = m_conversation.id] {
            return reported(u"ChatViewModel.refresh"_s, [service, id] { return service->messages(id, 1, pageSize); });
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<Paged<Message>>> fetched = co_await std::move(refreshCall);
    if (!fetched || !*fetched)
        co_return;
    const Paged<Message>& page = **fetched;
    const QList<Message> fresh = reversed(page.data);
    const bool pageWasFull = page.data.size() >= pageSize && page.data.size() < page.total;
    const MergedTail merged = mergeTail(messages(), fresh, pageWasFull);
    if (m_messages.setRange(merged.from, messages().size(), merged.tail))
        persist();
    // A chat that started from the cache (opened before, or prefetched by the inbox) is never loaded:
    // its refreshes are where it learns that the service holds older messages than it shows.
    setHasOlder(storedCount(messages()) < page.total);
    m_load.clearError();
    co_await markReadIfNeeded(false);
}

QList<Message> ChatViewModel::merge(const QList<Message>& existing, const QList<Message>& latestPage,
                                    bool pageWasFull)
{
    MergedTail merged = mergeTail(existing, latestPage, pageWasFull);
    return existing.first(merged.from) + merged.tail;
}

ChatViewModel::MergedTail ChatViewModel::mergeTail(const QList<Message>& existing, const QList<Message>& latestPage,
                                                   bool pageWasFull)
{
    QHash<QString, qsizetype> latestIndex; // the last occurrence of an id wins
    latestIndex.reserve(latestPage.size());
    for (qsizetype i = 0; i < latestPage.size(); ++i)
        latestIndex.insert(latestPage[i].id, i);
    const std::optional<QDateTime> cutOff = !latestPage.isEmpty() && pageWasFull
                                                ? std::optional<QDateTime>(latestPage.first().createdAt)
                                                : std::nullopt;

    // The shown list is in order (older pages in front, local messages last), so the page touches only its
    // end: from the end back to the newest message that is neither local, nor on the page, nor as new as the
    // page's oldest. Everything before it stays as it is and in place. A page that is not full is the whole
    // chat: then everything shown is merged.
    MergedTail merged;
    if (cutOff) {
        QDateTime oldest = *cutOff;
        for (const Message& message : latestPage)
            oldest = std::min(oldest, message.createdAt);
        merged.from = existing.size();
        while (merged.from > 0) {
            const Message& message = existing[merged.from - 1];
            if (!MessageListModel::isLocal(message) && !latestIndex.contains(message.id)
                && message.createdAt < oldest)
                break;
            --merged.from;
        }
    }

    QList<Message>& result = merged.tail;
    result.reserve(existing.size() - merged.from + latestPage.size());
    for (qsizetype i = merged.from; i < existing.size(); ++i) {
        const Message& message = existing[i];
        if (MessageListModel::isLocal(message))
            result.append(message);
        else if (auto found = latestIndex.constFind(message.id); found != latestIndex.cend())
            result.append(latestPage[*found]);
        else if (cutOff && message.createdAt < *cutOff)
            result.append(message);
    }
    QSet<QString> retained;
    retained.reserve(result.size());
    for (const Message& message : result)
        retained.insert(message.id);
    for (const Message& message : latestPage) {
        if (!retained.contains(message.id))
            result.append(message);
    }
    std::stable_sort(result.begin(), result.end(), [](const Message& a, const Message& b) {
        const bool aLocal = MessageListModel::isLocal(a);
        const bool bLocal = MessageListModel::isLocal(b);
        if (aLocal != bLocal)
            return bLocal;
        return a.createdAt < b.createdAt;
    });
    return merged;
}

QCoro::Task<> ChatViewModel::loadOlder()
{
    if (!m_hasOlder || m_older.isBusy())
        co_return;
    const LoadState::BusyHold older = m_older.holdBusy();
    auto olderCall = m_load.run(
        u"ChatViewModel.loadOlder"_s,
        [service = m_service, id = m_conversation.id, next = m_olderPage + 1] {
            return service->messages(id, next, pageSize);
        },
        LoadState::Busy::Quiet);
    const std::optional<Paged<Message>> page = co_await std::move(olderCall);
    if (!page)
        co_return;
    QSet<QString> shown;
    for (const Message& message : messages())
        shown.insert(message.id);
    QList<Message> unseen;
    for (const Message& message : reversed(page->data)) {
        if (!shown.contains(message.id))
            unseen.append(message);
    }
    // In front of the shown messages, which stay as they are: no pass over the whole chat.
    m_messages.setRange(0, 0, unseen);
    ++m_olderPage;
    setHasOlder(storedCount(messages()) < page->total);
}

QCoro::Task<> ChatViewModel::markReadIfNeeded(bool force)
{
    std::optional<QString> newest;
    for (auto it = messages().crbegin(); it != messages().crend(); ++it) {
        if (it->senderType == SenderType::Contact) {
            newest = it->id;
            break;
        }
    }
    if (!force && (!newest || m_lastReadContactMessageId == newest))
        co_return;
    m_lastReadContactMessageId = newest;
    // A failure is dropped: not sent again until a newer customer message arrives, as the marker above
    // already moved.
    auto markCall = m_load.run(
        u"ChatViewModel.markRead"_s,
        [service = m_service, id = m_conversation.id] {
            return optionally([service, id] { return service->markRead(id); });
        },
        LoadState::Busy::Quiet);
    const std::optional<bool> heard = co_await std::move(markCall);
    if (!heard)
        co_return; // cancelled
    Conversation read = m_conversation;
    read.unreadCount = 0;
    setConversation(std::move(read));
}

void ChatViewModel::persist()
{
    if (!m_cache)
        return;
    // Only the newest page is kept: taken from the end, never a copy of the whole chat. Encoding and writing
    // happen off the GUI thread.
    QList<Message> kept;
    kept.reserve(pageSize);
    const QList<Message>& list = messages();
    for (auto it = list.crbegin(); it != list.crend() && kept.size() < pageSize; ++it) {
        if (it->isPending || MessageListModel::isLocal(*it) || it->status == MessageStatus::Failed)
            continue;
        kept.append(*it);
    }
    std::reverse(kept.begin(), kept.end());
    m_cache->saveLater(std::move(kept), cacheKey(m_conversation.id));
}

std::optional<Message> ChatViewModel::findMessage(const QString& id) const
{
    const qsizetype at = indexOf(id);
    return at < 0 ? std::nullopt : std::optional<Message>(messages()[at]);
}

qsizetype ChatViewModel::indexOf(const QString& id) const
{
    const QList<Message>& list = messages();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return i;
    }
    return -1;
}

void ChatViewModel::setConversation(Conversation conversation)
{
    if (m_conversation == conversation)
        return;
    m_conversation = std::move(conversation);
    Q_EMIT conversationChanged();
}

void ChatViewModel::setReplyingTo(std::optional<Message> message)
{
    if (m_replyingTo == message)
        return;
    m_replyingTo = std::move(message);
    Q_EMIT replyingToChanged();
}

void ChatViewModel::setHasOlder(bool value)
{
    if (m_hasOlder == value)
        return;
    m_hasOlder = value;
    Q_EMIT hasOlderChanged();
}

} // namespace marovelle
