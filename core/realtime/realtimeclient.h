#pragma once

#include "realtimecredentials.h"
#include "realtimeevent.h"

#include <QCoroTask>
#include <QDateTime>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace marovelle {

class Clock;

// One connection to the realtime event gateway: open the socket, ping every 20 s, hand each event of the
// gateway's push frames to a callback, and end when the connection does. It never reconnects and keeps
// nothing between calls; the hub does the rest. Lives on the GUI thread.
class RealtimeClient {
public:
    static constexpr std::chrono::seconds pingInterval{20};
    // A pong missing this long ends the connection like a failed ping: otherwise a half-open link (the peer
    // gone without a close) would stay "connected" until the operating system gives up on it.
    static constexpr std::chrono::seconds pongWait{20};
    // The largest frame or message taken from the gateway. Its push frames carry small event records (a few
    // hundred bytes each, a few kilobytes for a whole batch); anything near this is no gateway of ours, and
    // without a limit the socket would buffer whatever arrives. A larger one ends the connection as lost.
    static constexpr quint64 maxIncomingBytes = 4 * 1024 * 1024;

    using OnOpen = std::function<void()>;
    using OnEvent = std::function<void(const RealtimeEvent&)>;

    // The connect URL: the address's path ("/" when it has none) with the gateway's seven query items in
    // place of any query of its own; "operationID" is "ios-" and `now` in milliseconds since 1970. None when
    // the address is not a URL, or is plain ws:// to another machine (the token would travel in clear).
    // The URL holds the token: it is never logged.
    static std::optional<QUrl> url(const RealtimeCredentials& credentials, const QDateTime& now);

    // Runs one connection. onOpen comes once, when the first frame is not a refusal; onEvent once per event,
    // in frame order, always after onOpen; neither comes once the connection is closing. Throws
    // RealtimeError (badURL before anything is opened, rejected, connectionLost), or CancelledError when the
    // calling work is cancelled; the socket is closed with code 1001 (going away) however it ends.
    static QCoro::Task<> run(RealtimeCredentials credentials, Clock& clock, OnOpen onOpen, OnEvent onEvent);

    RealtimeClient() = delete;
};

} // namespace marovelle
