#pragma once

#include <memory>

namespace marovelle {

class APIClient;
class ShellModel;

// Makes the main view's unread feed of a workspace. The conversations feature provides it when it arrives;
// without it the main view has no feed and shows no unread count.
class UnreadFeedFactory {
public:
    virtual ~UnreadFeedFactory() = default;
    virtual std::shared_ptr<ShellModel> makeUnreadFeed(APIClient* api) = 0;
};

} // namespace marovelle
