#pragma once

#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "calls/calllistfactory.h"
#include "conversations/unreadfeedfactory.h"
#include "foundation/shellmodel.h"
#include "internalchat/internalchatlistfactory.h"
#include "orders/orderstatusloader.h"
#include "printing/printingcontrol.h"
#include "realtime/realtimehubcontrol.h"
#include "realtime/sleepertable.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace marovelle::testing {

// Counts a piece of work as running from its start until it ends in any way (also by cancellation).
struct Running {
    explicit Running(int& counter) : m_counter(counter) { ++m_counter; }
    ~Running() { --m_counter; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& m_counter;
};

// Holds the work open until it is cancelled, like the endless loops of the real features.
inline QCoro::Task<> untilCancelled()
{
    Suspension wait([](Suspension::Completion) {}, {});
    co_await wait;
}

// The stand-in of a later feature's model: counts reloads and lets the test set its count.
class FakeModel final : public ShellModel {
public:
    FakeModel(QString kind, QString cacheKey, Clock* clock, std::chrono::milliseconds reloadTakes)
        : kind(std::move(kind)), cacheKey(std::move(cacheKey)), m_clock(clock), m_reloadTakes(reloadTakes)
    {
    }
    QCoro::Task<> reload() override
    {
        ++reloads;
        if (m_clock && m_reloadTakes.count() > 0)
            co_await m_clock->sleep(m_reloadTakes); // the list's request on its way
    }
    int count() const override { return m_count; }
    QObject* viewModel() override { return this; }
    void setCount(int count)
    {
        m_count = count;
        Q_EMIT countChanged();
    }

    const QString kind;
    const QString cacheKey;
    int reloads = 0;

private:
    Clock* m_clock;
    std::chrono::milliseconds m_reloadTakes;
    int m_count = 0;
};

class FakeModels final : public UnreadFeedFactory, public InternalChatListFactory, public CallListFactory {
public:
    std::shared_ptr<ShellModel> makeUnreadFeed(APIClient*) override { return make(QStringLiteral("feed"), {}); }
    std::shared_ptr<ShellModel> makeInternalChatList(APIClient*, ListCache* cache, QString cacheKey) override
    {
        caches.append(cache);
        return make(QStringLiteral("internal"), cacheKey);
    }
    std::shared_ptr<ShellModel> makeCallList(APIClient*) override { return make(QStringLiteral("calls"), {}); }

    // "feed", "internal:<cache key>", "calls", in the order made.
    QStringList made;
    QList<ListCache*> caches;
    // How long each reload of the models made from now on takes, on this clock.
    Clock* clock = nullptr;
    std::chrono::milliseconds reloadTakes{0};

private:
    std::shared_ptr<ShellModel> make(const QString& kind, const QString& cacheKey)
    {
        made.append(cacheKey.isEmpty() ? kind : kind + u':' + cacheKey);
        return std::make_shared<FakeModel>(kind, cacheKey, clock, reloadTakes);
    }
};

struct SleepRecord {
    std::chrono::milliseconds duration;
    QList<RealtimeTopic> topics;
};

// The realtime hub as the main view sees it: sleeps on the test's clock.
class FakeHub final : public RealtimeHubControl {
public:
    explicit FakeHub(Clock& clock) : m_sleepers(clock) {}
    QCoro::Task<> run(APIClient* api) override
    {
        ++runsStarted;
        runApi = api;
        Running running(activeRuns);
        co_await untilCancelled();
    }
    void use(std::optional<QString> workspaceId) override { used.append(workspaceId.value_or(QStringLiteral("-"))); }
    bool connected() const override { return isConnected; }
    // Sleeps on the test's clock until the duration is over or an event of one of the topics is announced.
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics) override
    {
        sleeps.append({duration, topics});
        co_await m_sleepers.sleep(duration, std::move(topics));
    }
    // An event of the topic arrives: every sleeper on it wakes.
    void announce(RealtimeTopic topic) { m_sleepers.wake(topic); }
    void setPrintJobHandler(std::function<void(const PrintJobEvent&)> handler) override
    {
        printJobHandler = std::move(handler);
        ++handlersSet;
    }

    bool isConnected = false;
    int runsStarted = 0;
    int activeRuns = 0;
    APIClient* runApi = nullptr;
    QStringList used;
    QList<SleepRecord> sleeps;
    std::function<void(const PrintJobEvent&)> printJobHandler;
    int handlersSet = 0;

private:
    SleeperTable m_sleepers;
};

class FakePrinting final : public PrintingControl {
public:
    void use(std::optional<QString> workspaceId, QString workspaceName) override
    {
        const QString id = workspaceId.value_or(QString());
        used.append(id + u'/' + workspaceName);
        current = id;
    }
    bool allowRemotePrint() const override { return remoteAllowed.contains(current); }
    QCoro::Task<> autoPrintLoop(APIClient*, std::optional<QString> workspaceId, QString, bool canViewOrders) override
    {
        autoPrints.append(workspaceId.value_or(QString()) + (canViewOrders ? QStringLiteral(":view") : QStringLiteral(":-")));
        Running running(activeAutoPrints);
        co_await untilCancelled();
    }
    void handle(const PrintJobEvent& event, APIClient* api) override
    {
        handled.append(&event);
        handledApi = api;
    }
    QCoro::Task<> sync(APIClient*, bool enabled) override
    {
        syncs.append(current + (enabled ? QStringLiteral(":on") : QStringLiteral(":off")));
        co_return;
    }
    QCoro::Task<> heartbeatLoop(APIClient*) override
    {
        Running running(activeHeartbeats);
        co_await untilCancelled();
    }

    QStringList remoteAllowed; // workspaces whose saved setting takes remote jobs
    QString current;
    QStringList used;
    QStringList syncs;
    QStringList autoPrints;
    QList<const PrintJobEvent*> handled;
    APIClient* handledApi = nullptr;
    int activeAutoPrints = 0;
    int activeHeartbeats = 0;
};

class FakeOrderStatuses final : public OrderStatusLoader {
public:
    QCoro::Task<> load(APIClient*, std::optional<QString> workspaceId, bool force) override
    {
        loads.append(workspaceId.value_or(QString()) + (force ? QStringLiteral(":force") : QString()));
        co_return;
    }
    QStringList loads;
};

} // namespace marovelle::testing
