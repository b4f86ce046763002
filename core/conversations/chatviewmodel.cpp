// The chat model's state, its start from the cache and its reading operations.

#include "chatviewmodel.h"

#include "foundation/listcache.h"
#include "foundation/clock.h"

#include <algorithm>

namespace marovelle {

QCoro::Task<CustomerChat::Page> CustomerChat::older(QString, int pageNumber) const
{
    QCoro::Task<Paged<Message>> fetch = service->messages(conversationId, pageNumber, pageSize);
    Paged<Message> paged = co_await std::move(fetch);
    std::reverse(paged.data.begin(), paged.data.end()); // newest first on the wire
    co_return Page{std::move(paged.data), false, paged.total};
}

ChatViewModel::ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                             QObject* parent)
    : ChatModelBase(parent), m_conversation(std::move(conversation)), m_service(std::move(service)), m_cache(cache),
      m_clock(&Clock::system()), m_flow(*this, CustomerChat{m_service, m_conversation.id, this})
{
    if (m_cache) {
        if (auto cached = m_cache->load<QList<Message>>(cacheKey(m_conversation.id)); cached && !cached->isEmpty())
            m_flow.list().setRows(*cached);
    }
}

ChatViewModel::~ChatViewModel()
{
    endWork();
}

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
    const std::optional<CustomerChat::Page> page = co_await m_flow.load();
    if (!page)
        co_return;
    persist();
    work().launch([this]() -> QCoro::Task<> { co_await markReadIfNeeded(true); });
}

QCoro::Task<> ChatViewModel::refresh()
{
    const std::optional<ChatFlow<CustomerChat>::Refreshed> refreshed = co_await m_flow.refresh();
    if (!refreshed)
        co_return;
    if (refreshed->changed)
        persist();
    work().clearError();
    co_await markReadIfNeeded(false);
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
    auto markCall = run("markRead", [service = m_service, id = m_conversation.id] {
        return optionally([service, id] { return service->markRead(id); });
    });
    const std::optional<bool> heard = co_await std::move(markCall);
    if (!heard)
        co_return;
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

void ChatViewModel::setConversation(Conversation conversation)
{
    if (m_conversation == conversation)
        return;
    m_conversation = std::move(conversation);
    Q_EMIT conversationChanged();
}

} // namespace marovelle
