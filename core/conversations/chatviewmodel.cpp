// The chat model's state, its start from the cache and its reading operations.

#include "chatviewmodel.h"

#include "foundation/listcache.h"
#include "foundation/clock.h"

#include <algorithm>

namespace marovelle {

// The cache may be null, which turns keep() off. The system clock serves until setClock() replaces
// it.
CustomerChatBackend::CustomerChatBackend(std::shared_ptr<ChatService> service, QString conversationId, ListCache* cache)
    : m_service(std::move(service)), m_conversationId(std::move(conversationId)), m_cache(cache),
      m_clock(&Clock::system())
{
}

// Pages go by number, so the cursor is ignored. The total travels along for wholeChat(): a full
// page of 40 is the whole chat when the total is 40, but not when it is 95.
QCoro::Task<CustomerChatBackend::Page> CustomerChatBackend::page(QString, int number) const
{
    QCoro::Task<Paged<Message>> fetch = m_service->messages(m_conversationId, number, pageSize);
    Paged<Message> paged = co_await std::move(fetch);
    std::reverse(paged.data.begin(), paged.data.end()); // newest first on the wire
    co_return Page{std::move(paged.data), false, paged.total};
}

QCoro::Task<> CustomerChatBackend::markRead() const
{
    return m_service->markRead(m_conversationId);
}

void CustomerChatBackend::keep(const QList<Message>& shown) const
{
    if (!m_cache)
        return;
    // Only the newest page is kept: taken from the end, never a copy of the whole chat. Encoding and writing
    // happen off the GUI thread.
    QList<Message> kept;
    kept.reserve(pageSize);
    // Skipped rows don't count towards the limit: with 100 rows whose last two are pending, rows
    // 97 down to 58 are kept.
    for (auto it = shown.crbegin(); it != shown.crend() && kept.size() < pageSize; ++it) {
        if (it->isPending || isLocal(*it) || it->status == MessageStatus::Failed)
            continue;
        kept.append(*it);
    }
    // Back to oldest first, because the constructor puts cached rows into the list as they are.
    std::reverse(kept.begin(), kept.end());
    m_cache->saveLater(std::move(kept), ChatViewModel::cacheKey(m_conversationId));
}

// The service is copied into the backend and moved only afterwards, as the base is initialised
// before the members. m_chat points to the same object as backend(), so a contact name or clock
// set through it reaches the base's calls too; the casts hold because that object was created just
// above.
ChatViewModel::ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                             QObject* parent)
    : ChatModel(customerChatPolicy, std::make_shared<CustomerChatBackend>(service, conversation.id, cache), parent),
      m_conversationId(conversation.id), m_service(std::move(service)),
      m_chat(std::const_pointer_cast<CustomerChatBackend>(std::static_pointer_cast<const CustomerChatBackend>(backend())))
{
    m_chat->setContactName(conversation.displayName());
    // Cached rows fill the list before load() fetches anything.
    if (cache) {
        if (auto cached = cache->load<QList<Message>>(cacheKey(m_conversationId)); cached && !cached->isEmpty())
            list().setRows(*cached);
    }
}

// Called here, while m_chat and m_service still exist; by the time the base destructor runs they
// are gone.
ChatViewModel::~ChatViewModel()
{
    endWork();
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

// Marking read is launched, not awaited, so it does not hold up load(). It is forced: opening the
// chat marks it read even if the page has no contact message.
QCoro::Task<> ChatViewModel::load()
{
    const std::optional<Page> page = co_await loadPage();
    if (!page)
        co_return;
    work().launch([this]() -> QCoro::Task<> { co_await markReadIfNeeded(true); });
}

// Unlike load(), this marks read only when a newer contact message has come in.
QCoro::Task<> ChatViewModel::refresh()
{
    const std::optional<Refreshed> refreshed = co_await refreshPage();
    if (!refreshed)
        co_return;
    work().clearError();
    co_await markReadIfNeeded(false);
}

// If the marker holds m1 and m1 is still the newest contact message, an unforced call ends here;
// once m2 arrives it goes on. Agent messages never trigger it.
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
    // Set before the wait, so that a refresh running meanwhile does not send the same mark again.
    m_lastReadContactMessageId = newest;
    // A failure is dropped: not sent again until a newer customer message arrives, as the marker above
    // already moved.
    auto markCall = run("markRead", [chat = m_chat] { return optionally([chat] { return chat->markRead(); }); });
    const std::optional<bool> heard = co_await std::move(markCall);
    if (heard)
        Q_EMIT markedRead();
}

} // namespace marovelle
