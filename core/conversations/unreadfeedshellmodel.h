#pragma once

#include "unreadfeedfactory.h"
#include "unreadfeedviewmodel.h"
#include "foundation/shellmodel.h"

#include <QPointer>
#include <QSet>

namespace marovelle {

class PlatformPushCoordinator;

// The unread feed as the main view keeps it: its loop reloads it, its count is the badge, and its screens get
// the feed itself. The badge leaves out the conversation open on screen, and those that were on screen since
// the feed's last answer: the feed is refreshed by the same announcement that brings a message into the open
// chat, usually before that chat has marked it read, and would otherwise count what the member is reading.
class UnreadFeedShellModel final : public ShellModel {
    Q_OBJECT

public:
    explicit UnreadFeedShellModel(std::shared_ptr<ChatService> service, PlatformPushCoordinator* onScreen = nullptr,
                                  QObject* parent = nullptr);

    QCoro::Task<> reload() override;
    int count() const override;
    QObject* viewModel() override { return &m_feed; }
    UnreadFeedViewModel& feed() { return m_feed; }

private:
    void followScreen();
    void rememberScreen();

    UnreadFeedViewModel m_feed;
    QPointer<PlatformPushCoordinator> m_onScreen;
    // On screen since the feed's last answer (the one on screen now included).
    QSet<QString> m_seen;
};

// The unread feed of each workspace over the API client, as the application hands it to the main view; the
// push coordinator, when given, says which conversation is on screen.
class APIUnreadFeedFactory final : public UnreadFeedFactory {
public:
    explicit APIUnreadFeedFactory(PlatformPushCoordinator* onScreen = nullptr) : m_onScreen(onScreen) {}
    std::shared_ptr<ShellModel> makeUnreadFeed(APIClient* api) override;

private:
    PlatformPushCoordinator* m_onScreen;
};

} // namespace marovelle
