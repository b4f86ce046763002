#pragma once

#include "realtimehubcontrol.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>

namespace marovelle {

// How long a screen's refresh loop sleeps between turns: longer while the realtime connection is up (its
// events wake the loop early), shorter while it is down and only polling keeps the screen fresh.
struct RefreshPeriods {
    std::chrono::milliseconds connected;
    std::chrono::milliseconds offline;
};

// The refresh loop of a screen that lists what the realtime hub announces (the inbox, an open chat, the
// internal chat): sleeps on the hub for the period of the current connection state, read anew before every
// sleep, then runs one turn; again and again until the calling work is cancelled. An event of one of the
// topics, or the connection opening or closing, ends a sleep early, so a change of connection state both
// wakes the loop and switches its period. Each sleep starts as its turn starts, so an event that arrives
// during a turn brings another turn right after it. Ends with CancelledError.
// A screen that loaded on its own before starts with a sleep; a list that has nothing yet starts with a turn.
enum class FirstTurn { AfterSleep, AtOnce };
QCoro::Task<> refreshLoop(RealtimeHubControl* hub, RefreshPeriods periods, QList<RealtimeTopic> topics,
                          std::function<QCoro::Task<>()> turn, FirstTurn first = FirstTurn::AfterSleep);

} // namespace marovelle
