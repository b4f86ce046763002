#pragma once

#include "unreadfeedfactory.h"
#include "unreadfeedviewmodel.h"
#include "foundation/shellmodel.h"

namespace marovelle {

// The unread feed as the main view keeps it: its loop reloads it, its count is the badge, and its screens get
// the feed itself.
class UnreadFeedShellModel final : public ShellModel {
    Q_OBJECT

public:
    explicit UnreadFeedShellModel(std::shared_ptr<ChatService> service, QObject* parent = nullptr);

    QCoro::Task<> reload() override;
    int count() const override { return m_feed.totalMessages(); }
    QObject* viewModel() override { return &m_feed; }
    UnreadFeedViewModel& feed() { return m_feed; }

private:
    UnreadFeedViewModel m_feed;
};

// The unread feed of each workspace over the API client, as the application hands it to the main view.
class APIUnreadFeedFactory final : public UnreadFeedFactory {
public:
    std::shared_ptr<ShellModel> makeUnreadFeed(APIClient* api) override;
};

} // namespace marovelle
