#pragma once

#include "conversation.h"

#include <QCoroTask>

#include <memory>

namespace marovelle {

class ChatService;
class ListCache;

// Loads the newest page of the first few inbox conversations into the list cache, in the chat's own form, so
// that opening one of them shows its messages at once. Requests go one at a time; a failing conversation is
// skipped quietly, and a cancelled run stops before its next request.
class ChatPrefetcher {
public:
    static QCoro::Task<> prefetch(QList<Conversation> conversations, std::shared_ptr<ChatService> service,
                                  ListCache* cache, int limit);

    ChatPrefetcher() = delete;
};

} // namespace marovelle
