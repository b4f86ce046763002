#include "unreadfeedshellmodel.h"

#include "apichatservice.h"

namespace marovelle {

UnreadFeedShellModel::UnreadFeedShellModel(std::shared_ptr<ChatService> service, QObject* parent)
    : ShellModel(parent), m_feed(std::move(service))
{
    connect(&m_feed, &UnreadFeedViewModel::totalMessagesChanged, this, &ShellModel::countChanged);
}

QCoro::Task<> UnreadFeedShellModel::reload()
{
    co_await m_feed.refresh();
}

std::shared_ptr<ShellModel> APIUnreadFeedFactory::makeUnreadFeed(APIClient* api)
{
    return std::make_shared<UnreadFeedShellModel>(std::make_shared<APIChatService>(*api));
}

} // namespace marovelle
