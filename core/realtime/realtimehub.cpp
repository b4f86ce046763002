#include "realtimehub.h"

#include "api/apiclient.h"
#include "foundation/cancelledorfailed.h"
#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/worklauncher.h"
#include "printjobevent.h"
#include "realtimeendpoints.h"
#include "realtimeerror.h"
#include "realtimelogging.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

// One call of run(). Runs are meant to follow one another, but a stale one may still be winding down when
// the next starts: only the newest flips `connected`, and each keeps its own back-off.
struct RealtimeHub::Run {
    quint64 generation = 0;
    std::chrono::seconds backoff = initialBackoff;
};

RealtimeHub::RealtimeHub(Clock& clock, QObject* parent)
    : RealtimeHub(
          clock,
          [&clock](RealtimeCredentials credentials, RealtimeClient::OnOpen onOpen, RealtimeClient::OnEvent onEvent) {
              return RealtimeClient::run(std::move(credentials), clock, std::move(onOpen), std::move(onEvent));
          },
          parent)
{
}

RealtimeHub::RealtimeHub(Clock& clock, Connector connector, QObject* parent)
    : QObject(parent), m_clock(clock), m_connector(std::move(connector)), m_sleepers(clock)
{
}

RealtimeHub::~RealtimeHub()
{
    // Sleepers still waiting would never resume: let them go; a sleep started from now on is cancelled.
    m_destroying = true;
    *m_alive = false;
    m_sleepers.wakeAll();
}

QCoro::Task<> RealtimeHub::run(APIClient* api)
{
    auto run = std::make_shared<Run>();
    run->generation = ++m_runGeneration;
    // The run may be resumed (cancelled) after the hub is gone: it then touches nothing of it.
    const std::shared_ptr<bool> alive = m_alive;
    try {
        for (;;) {
            CancelScope::throwIfCancelled();
            co_await attempt(api, run);
            if (!*alive)
                throw CancelledError();
            // However the attempt ended, the loops fall back to their short periods at once.
            if (isCurrent(*run))
                setConnected(false);
            m_sleepers.wakeAll();
            const std::chrono::seconds wait = run->backoff;
            co_await m_clock.sleep(wait);
            run->backoff = std::min(run->backoff * 2, std::chrono::seconds(maxBackoff));
        }
    } catch (...) {
        // The loop ends only by its cancellation (an attempt handles its own failures).
        if (*alive) {
            if (isCurrent(*run))
                setConnected(false);
            m_sleepers.wakeAll();
        }
        throw;
    }
}

QCoro::Task<> RealtimeHub::attempt(APIClient* api, std::shared_ptr<Run> run)
{
    std::optional<RealtimeCredentials> used;
    const std::shared_ptr<bool> alive = m_alive;
    try {
        if (!m_credentials) {
            const quint64 epoch = m_credentialsEpoch;
            QString platform = u"mac"_s;
            RealtimeCredentials fetched = co_await realtimeapi::credentials(*api, std::move(platform));
            if (!*alive)
                throw CancelledError();
            used = fetched;
            if (epoch == m_credentialsEpoch)
                m_credentials = fetched;
        } else {
            used = m_credentials;
        }
        m_personalGroup = RealtimeEvent::groupForRoom(u"user:"_s + used->userId);

        // The socket's handlers call these; the work is posted so that a woken loop never runs inside the
        // socket's own signal (it may cancel the very connection that is delivering).
        // A posted call to a hub that is gone meanwhile is dropped with it.
        RealtimeClient::OnOpen onOpen = whileAlive(this, [this, run] {
            QTimer::singleShot(0, this, [this, run] {
                run->backoff = initialBackoff;
                if (isCurrent(*run))
                    setConnected(true);
                m_sleepers.wakeAll();
            });
        });
        RealtimeClient::OnEvent onEvent = whileAlive(this, [this](const RealtimeEvent& event) { receive(event); });
        co_await m_connector(*used, std::move(onOpen), std::move(onEvent));
    } catch (const RealtimeError& error) {
        if (!*alive)
            throw CancelledError();
        // A refusal means the login is no good any more; an address that makes no URL would fail the same way
        // forever. Both send the next attempt for new credentials. A dropped connection keeps them.
        const bool stale = error.kind() == RealtimeError::Kind::Rejected || error.kind() == RealtimeError::Kind::BadURL;
        if (stale && m_credentials && used && *m_credentials == *used)
            m_credentials.reset();
        qCDebug(lcRealtime) << "attempt ended:" << error.message();
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        if (!*alive)
            throw CancelledError();
        // A failed credential fetch: no connection this time; the loops do their own error handling.
        qCDebug(lcRealtime) << "attempt failed:" << describeException(error);
    }
}

bool RealtimeHub::isCurrent(const Run& run) const
{
    return run.generation == m_runGeneration;
}

void RealtimeHub::use(std::optional<QString> workspaceId)
{
    m_workspaceId = std::move(workspaceId);
}

void RealtimeHub::setPrintJobHandler(std::function<void(const PrintJobEvent&)> handler)
{
    m_printJobHandler = std::move(handler);
}

void RealtimeHub::dropCredentials()
{
    m_credentials.reset();
    ++m_credentialsEpoch;
}

void RealtimeHub::followUser(const QString& userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    dropCredentials();
}

std::optional<RealtimeTopic> RealtimeHub::topic(const QString& eventName)
{
    static const std::map<QString, RealtimeTopic> table{
        {u"message:new"_s, RealtimeTopic::Conversations},
        {u"message:deleted"_s, RealtimeTopic::Conversations},
        {u"conversation:updated"_s, RealtimeTopic::Conversations},
        {u"conversation:deleted"_s, RealtimeTopic::Conversations},
        {u"conversation:renamed"_s, RealtimeTopic::Conversations},
        {u"conversation:assigned"_s, RealtimeTopic::Conversations},
        {u"unread"_s, RealtimeTopic::Conversations},
        {u"internal:event"_s, RealtimeTopic::InternalChat},
        {u"order:created"_s, RealtimeTopic::Orders},
        {u"order:updated"_s, RealtimeTopic::Orders},
    };
    const auto it = table.find(eventName);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

void RealtimeHub::receive(const RealtimeEvent& event)
{
    if (event.name != "print:job"_L1) {
        // An event about what an event still waiting here is about adds nothing: it would wake the same loops,
        // and an announcement's reader looks up anew what it names.
        const QString key = event.name + QChar(0x1f) + event.group + QChar(0x1f) + event.subject();
        if (m_receivedKeys.contains(key))
            return;
        m_receivedKeys.insert(key);
    }
    m_received.append(event);
    if (std::exchange(m_handlingPosted, true))
        return;
    QTimer::singleShot(0, this, [this] { handleReceived(); });
}

void RealtimeHub::handleReceived()
{
    m_handlingPosted = false;
    const QList<RealtimeEvent> events = std::exchange(m_received, {});
    m_receivedKeys.clear();
    QList<RealtimeTopic> topics;
    QList<qsizetype> announced;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (const std::optional<RealtimeTopic> eventTopic = handle(events.at(i))) {
            if (!topics.contains(*eventTopic))
                topics.append(*eventTopic);
            announced.append(i);
        }
    }
    if (topics.isEmpty())
        return;
    m_sleepers.wake(topics);
    for (const qsizetype i : announced) {
        if (m_announcementHandler)
            m_announcementHandler(events.at(i));
    }
}

std::optional<RealtimeTopic> RealtimeHub::handle(const RealtimeEvent& event)
{
    const bool personal = m_personalGroup && *m_personalGroup == event.group;
    const bool forWorkspace = m_workspaceId && RealtimeEvent::groupForRoom(*m_workspaceId) == event.group;
    if (event.name == "print:job"_L1) {
        // Only the workspace's own group may ask this device to print; the job stays a trigger, the printing
        // feature's claim at the service decides whether it is printed here.
        if (!forWorkspace)
            return std::nullopt;
        if (const auto job = PrintJobEvent::fromEvent(event.name, event.data); job && m_printJobHandler)
            m_printJobHandler(*job);
        return std::nullopt;
    }
    const std::optional<RealtimeTopic> eventTopic = topic(event.name);
    if (!eventTopic || !(personal || forWorkspace))
        return std::nullopt;
    return eventTopic;
}

QCoro::Task<> RealtimeHub::sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics)
{
    CancelScope::throwIfCancelled();
    if (m_destroying)
        throw CancelledError(); // the hub is going away: so is every loop that sleeps on it
    co_await m_sleepers.sleep(duration, std::move(topics));
}

void RealtimeHub::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    Q_EMIT connectedChanged(connected);
}

} // namespace marovelle
