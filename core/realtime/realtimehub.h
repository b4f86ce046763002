#pragma once

#include "realtimeclient.h"
#include "realtimecredentials.h"
#include "realtimeevent.h"
#include "realtimehubcontrol.h"
#include "sleepertable.h"

#include <QObject>
#include <QSet>

#include <chrono>
#include <map>
#include <memory>

namespace marovelle {

class CancelScope;
class Clock;

// The one owner of the gateway connection. It keeps a connection while its run lasts (reconnecting after
// 2, 4, 8, 16, 32, 60, 60 … s, and 2 s again after a connection that opened), accepts the events of the
// user's personal group and of the chosen workspace's group, and turns them into wake-ups of the loops that
// sleep on it; a print job of the workspace goes to the print handler instead. The realtime channel carries
// nothing that is shown: a woken loop refreshes from the service.
//
// Events are handled together, in one posted call for whatever came in since the last one (one push frame
// may hold tens of thousands): each loop of their topics wakes once, and each announcement goes out once
// per what it is about (the event's name, group and the conversation or internal chat it names), so that
// while one is waiting, further events about the same thing add nothing. Print jobs all go through.
class RealtimeHub final : public QObject, public RealtimeHubControl {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
public:
    // One connection with these credentials (RealtimeClient::run by default; tests script it).
    using Connector = std::function<QCoro::Task<>(RealtimeCredentials credentials, RealtimeClient::OnOpen onOpen,
                                                  RealtimeClient::OnEvent onEvent)>;

    static constexpr std::chrono::seconds initialBackoff{2};
    static constexpr std::chrono::seconds maxBackoff{60};

    explicit RealtimeHub(Clock& clock, QObject* parent = nullptr);
    RealtimeHub(Clock& clock, Connector connector, QObject* parent = nullptr);
    ~RealtimeHub() override;

    QCoro::Task<> run(APIClient* api) override;
    void use(std::optional<QString> workspaceId) override;
    bool connected() const override { return m_connected; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics) override;
    void setPrintJobHandler(std::function<void(const PrintJobEvent&)> handler) override;
    void setAnnouncementHandler(std::function<void(const RealtimeEvent&)> handler) override
    {
        m_announcementHandler = std::move(handler);
    }

    // Forgets the cached gateway login, so the next attempt fetches one for whoever is signed in then; a
    // fetch still in flight is not cached. The session calls it at sign-out and when the user changes.
    void dropCredentials();
    // The signed-in user's id, empty when nobody is signed in: a change drops the cached login, so that a
    // later run never connects with another user's gateway login.
    void followUser(const QString& userId);

    // The topic an event name wakes; none for print jobs and names outside the table (exact, case-sensitive).
    static std::optional<RealtimeTopic> topic(const QString& eventName);

    int sleeperCount() const { return m_sleepers.size(); }

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    struct Run;
    QCoro::Task<> attempt(APIClient* api, std::shared_ptr<Run> run);
    bool isCurrent(const Run& run) const;
    void receive(const RealtimeEvent& event);
    void handleReceived();
    std::optional<RealtimeTopic> handle(const RealtimeEvent& event);
    void setConnected(bool connected);

    Clock& m_clock;
    Connector m_connector;
    bool m_connected = false;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_personalGroup;
    std::optional<RealtimeCredentials> m_credentials;
    QString m_userId;
    quint64 m_credentialsEpoch = 0; // moves on at every drop, so a fetch that began before it is not kept
    std::function<void(const PrintJobEvent&)> m_printJobHandler;
    std::function<void(const RealtimeEvent&)> m_announcementHandler;
    quint64 m_runGeneration = 0;
    SleeperTable m_sleepers;
    QList<RealtimeEvent> m_received; // in arrival order, until handleReceived() takes them
    QSet<QString> m_receivedKeys;    // what the topic events among them are about
    bool m_handlingPosted = false;
    bool m_destroying = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace marovelle
