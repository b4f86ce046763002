#pragma once

#include "printjobevent.h"
#include "realtimeevent.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace marovelle {

class APIClient;

enum class RealtimeTopic { Conversations, InternalChat, Orders };

// What the main view needs of the realtime hub: keep the gateway connection while the window is in use,
// accept the selected workspace's events, let the refresh loops sleep until an event of their topic arrives,
// and hand remote print jobs on. The realtime hub implements this when it arrives; until then the main view
// uses OfflineRealtimeHub.
class RealtimeHubControl {
public:
    virtual ~RealtimeHubControl() = default;

    // Connects, reconnects with a back-off, and returns only when the calling work is cancelled.
    virtual QCoro::Task<> run(APIClient* api) = 0;
    // From now on the events of this workspace are accepted besides the user's own.
    virtual void use(std::optional<QString> workspaceId) = 0;
    virtual bool connected() const = 0;
    // Ends after `duration`, or earlier when an event of one of the topics arrives or a connection attempt
    // ends; ends with CancelledError when the calling work is cancelled.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics) = 0;
    // Replaces the receiver of remote print jobs.
    virtual void setPrintJobHandler(std::function<void(const PrintJobEvent&)> handler) = 0;
    // Replaces the listener of the announcements it accepts (every event that wakes a topic; of events about
    // the same thing that come in before they are handled, only the first), called after the sleepers were
    // woken. A hub that never connects announces nothing.
    virtual void setAnnouncementHandler(std::function<void(const RealtimeEvent&)> handler) { (void)handler; }
};

} // namespace marovelle
