#pragma once

#include <QString>

#include <memory>

namespace marovelle {

class APIClient;
class ListCache;
class ShellModel;

// Makes the main view's per-workspace models. The conversations, internal chat and calls features provide
// it when they arrive; without it the main view has no models and shows no counts.
class ShellModelFactory {
public:
    virtual ~ShellModelFactory() = default;
    virtual std::shared_ptr<ShellModel> makeUnreadFeed(APIClient* api) = 0;
    // Shows the rows saved under `cacheKey` at once.
    virtual std::shared_ptr<ShellModel> makeInternalChatList(APIClient* api, ListCache* cache, QString cacheKey) = 0;
    virtual std::shared_ptr<ShellModel> makeCallList(APIClient* api) = 0;
};

} // namespace marovelle
