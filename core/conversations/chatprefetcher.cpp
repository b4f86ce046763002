/*
 * Walks the front of the list with one awaited request per conversation and writes each non-empty
 * answer to the cache, reversed, under the key that ChatViewModel gives for that conversation.
 */
#include "chatprefetcher.h"

#include "chatservice.h"
#include "chatviewmodel.h"
#include "foundation/listcache.h"
#include "foundation/cancellation.h"
#include "foundation/loadstate.h"

#include <algorithm>

namespace marovelle {

QCoro::Task<> ChatPrefetcher::prefetch(QList<Conversation> conversations, std::shared_ptr<ChatService> service,
                                       ListCache* cache, int limit)
{
    // A negative limit counts as 0 and a large one stops at the list's end: with 3 conversations,
    // -1 gives 0 and 5 gives 3.
    const qsizetype count = std::min<qsizetype>(std::max(limit, 0), conversations.size());
    for (qsizetype i = 0; i < count; ++i) {
        CancelScope::throwIfCancelled();
        const QString id = conversations[i].id;
        auto messagesCall = optionally([service, id] { return service->messages(id, 1, ChatViewModel::pageSize); });
        const std::optional<Paged<Message>> fetched = co_await std::move(messagesCall);
        if (!fetched)
            continue; // the next conversation may still load
        QList<Message> page = fetched->data;
        if (page.isEmpty() || !cache)
            continue; // an empty page leaves an earlier entry in place
        std::reverse(page.begin(), page.end());
        cache->save(page, ChatViewModel::cacheKey(id));
    }
}

} // namespace marovelle
