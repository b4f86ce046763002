#include "unreadfeedshellmodel.h"

#include "apichatservice.h"
#include "push/platformpushcoordinator.h"

#include <algorithm>

namespace marovelle {

UnreadFeedShellModel::UnreadFeedShellModel(std::shared_ptr<ChatService> service, PlatformPushCoordinator* onScreen,
                                           QObject* parent)
    : ShellModel(parent), m_feed(std::move(service)), m_onScreen(onScreen)
{
    connect(&m_feed, &UnreadFeedViewModel::totalMessagesChanged, this, &ShellModel::countChanged);
    if (m_onScreen) {
        connect(m_onScreen, &PlatformPushCoordinator::visibleConversationIdChanged, this,
                &UnreadFeedShellModel::followScreen);
        rememberScreen();
    }
}

void UnreadFeedShellModel::followScreen()
{
    rememberScreen();
    Q_EMIT countChanged();
}

void UnreadFeedShellModel::rememberScreen()
{
    if (m_onScreen && m_onScreen->visibleConversationId())
        m_seen.insert(*m_onScreen->visibleConversationId());
}

QCoro::Task<> UnreadFeedShellModel::reload()
{
    // The feed's refresh does not come back once the feed (a member) is gone.
    co_await m_feed.refresh();
    // The answer knows what was read meanwhile; only the chat still on screen stays left out.
    const bool hadSeen = !m_seen.isEmpty();
    m_seen.clear();
    rememberScreen();
    if (hadSeen)
        Q_EMIT countChanged();
}

int UnreadFeedShellModel::count() const
{
    qint64 seen = 0;
    for (const Conversation& row : m_feed.items()) {
        if (m_seen.contains(row.id))
            seen += row.unread();
    }
    return int(std::max<qint64>(0, m_feed.totalMessages() - seen));
}

std::shared_ptr<ShellModel> APIUnreadFeedFactory::makeUnreadFeed(APIClient* api)
{
    return std::make_shared<UnreadFeedShellModel>(std::make_shared<APIChatService>(*api), m_onScreen);
}

} // namespace marovelle
