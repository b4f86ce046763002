#pragma once

namespace marovelle {

class Clock;
class ListCache;
class OrderStatusLoader;
class PrintingControl;
class RealtimeHubControl;
class UnreadFeedFactory;
class InternalChatListFactory;
class CallListFactory;

// What the main view's loops work with besides the session. Every pointer may be null: the clock and the
// list cache then default to the process's own, the realtime hub to one that never connects, and the rest
// means that the feature does not exist in this build, so its loop ends at once. The application makes them;
// whatever they point to outlives every main view.
struct MainViewServices {
    Clock* clock = nullptr;
    ListCache* cache = nullptr;
    RealtimeHubControl* realtime = nullptr;
    PrintingControl* printing = nullptr;
    OrderStatusLoader* orderStatuses = nullptr;
    // The per-workspace models, each from the feature that provides it.
    UnreadFeedFactory* unreadFeed = nullptr;
    InternalChatListFactory* internalChatList = nullptr;
    CallListFactory* callList = nullptr;
};

} // namespace marovelle
