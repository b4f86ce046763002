#pragma once

#include <QString>

#include <memory>

namespace marovelle {

class APIClient;
class ListCache;
class ShellModel;

// Makes the main view's internal chat list of a workspace (APIInternalChatListFactory over the API client);
// without one the main view has no list and shows no count.
class InternalChatListFactory {
public:
    virtual ~InternalChatListFactory() = default;
    // Shows the rows saved under `cacheKey` at once.
    virtual std::shared_ptr<ShellModel> makeInternalChatList(APIClient* api, ListCache* cache, QString cacheKey) = 0;
};

} // namespace marovelle
