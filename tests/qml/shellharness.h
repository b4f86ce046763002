#pragma once

#include "fakes/fakeidentity.h"
#include "fakes/fakeservice.h"
#include "fakes/memorysecretstore.h"
#include "calls/calllistfactory.h"
#include "conversations/capabilityprobe.h"
#include "conversations/unreadfeedfactory.h"
#include "internalchat/internalchatlistfactory.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <vector>

namespace marovelle {
class FileListCache;
class RestIdentityClient;
class Session;
class UnreadFeedViewModel;
class SidebarPreferences;
} // namespace marovelle

struct NoBusPush;
class EngineServices;
namespace marovelle {
class APIUnreadFeedFactory;
class APIInternalChatListFactory;
class DesktopNotifications;
class PlatformPushCoordinator;
class APICallListFactory;
namespace fakes {
class DemoChatStore;
}
} // namespace marovelle
class HarnessHub;
namespace marovelle {
class ManualClock;
}
class ScriptedGoogle;
class ScriptedApple;
class HarnessModels;

// A real session for the screens under test, against the fake service and the fake identity service on
// loopback (the user "lan@tiembanh.vn" with the workspaces "ws-own", which she owns, and "ws-team"), with a
// private keyring, cache and preferences, scripted Google and Apple sign-ins, and per-workspace list models
// whose counts a test sets. Made once per test file; make() starts a fresh session. Screens that read the
// application's "Session" singleton (rather than the session they are given) see the first session made.
class ShellHarness : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session NOTIFY sessionChanged)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QObject* sidebarPreferences READ sidebarPreferences CONSTANT)

public:
    explicit ShellHarness(QObject* parent = nullptr);
    ~ShellHarness() override;

    void classBegin() override;
    void componentComplete() override {}

    QObject* session() const;
    static QString email() { return QStringLiteral("lan@tiembanh.vn"); }
    static QString password() { return QStringLiteral("bánh mì 123"); }
    QObject* sidebarPreferences() const;

    // A new session (not started), with or without the identity configuration. The service's replies go
    // back to the typical ones.
    Q_INVOKABLE void make(bool configured = true);
    // make(), then the try-out's data set over the service (customers, orders, conversations, the team and
    // its internal chats) and, for the main views made from now on, the app's own badge models over the
    // service instead of the counts a test sets. The next make() goes back to those.
    Q_INVOKABLE void makeDemo();
    // The demo customer writes again (into the first open chat of "Tiệm Bánh Lan"); the conversation's id.
    Q_INVOKABLE QString demoCustomerWrites();
    // Starts the session and signs in with the e-mail account; returns whether the main view's phase came.
    Q_INVOKABLE bool signIn();

    // What Google and Apple do when asked: "cancel" (the user closed the sheet), "fail" (an error with the
    // text "Lỗi đăng nhập thử nghiệm"), or "hold" (the browser never comes back; for Google until release()).
    Q_INVOKABLE void setGoogle(const QString& behaviour);
    Q_INVOKABLE void setApple(const QString& behaviour);
    Q_INVOKABLE void release();
    // How often Google ("google") or Apple ("apple") was asked to sign in since make().
    Q_INVOKABLE int asked(const QString& provider) const;

    // Selects a workspace of the session as the workspace menus do, and returns once the session has
    // finished (its permissions there are known) and the screens have seen it.
    Q_INVOKABLE bool select(const QString& workspaceId);
    // The user's permissions in a workspace she does not own; with `held`, the member list that tells them
    // waits until releasePermissions().
    Q_INVOKABLE void grant(const QString& workspaceId, const QStringList& permissions, bool held = false);
    Q_INVOKABLE void releasePermissions();
    // The login answers with this status and message.
    Q_INVOKABLE void failLogin(int status, const QString& message);
    // The login lists these workspaces (id and name, as pairs in one list; none when empty). By default
    // "ws-own" and "ws-team", the user without a photo.
    Q_INVOKABLE void setWorkspaces(const QStringList& idsAndNames);
    // Every request to the service is refused as unauthorised from now on.
    Q_INVOKABLE void expireSession();
    // How often the members of a workspace were asked for (once per selection of it).
    Q_INVOKABLE int selections(const QString& workspaceId) const;

    // The count of the latest unread feed ("feed"), internal chat list ("internal") or call list ("calls").
    Q_INVOKABLE void setCount(const QString& model, int count);
    // The conversation list answers with these conversations (JSON objects of the service's shape), with
    // `total` as the service's total; status 0 keeps 200, any other status fails with `message`.
    Q_INVOKABLE void serveConversations(const QString& conversationsJson, int total, int status = 0,
                                        const QString& message = {});
    // GETs of the conversation list so far, and one query value of the last of them.
    Q_INVOKABLE int conversationLists() const;
    Q_INVOKABLE QString lastConversationQuery(const QString& name) const;
    // An unread feed over the signed-in session, refreshing once, as the main view makes it.
    Q_INVOKABLE QObject* unreadFeed();

    // The chat screen's service (harnesschat.cpp): a conversation's messages (JSON objects of the service's
    // shape, newest first) with the service's total; sends held until released, or failed with a status (0:
    // stored again, the stored copy carrying what was sent);
    // uploads held until released; how many requests a method and path (with "*") received.
    Q_INVOKABLE void serveMessages(const QString& conversationId, const QString& messagesJson, int total);
    // Each page of the list (`pagesJson`: one JSON array per page, newest page first) under its page number.
    Q_INVOKABLE void serveMessagePages(const QString& conversationId, const QStringList& pagesJson, int total);
    Q_INVOKABLE void holdSends();
    Q_INVOKABLE void releaseSends();
    Q_INVOKABLE void failSends(int status);
    Q_INVOKABLE void holdUploads();
    Q_INVOKABLE void releaseUploads();
    Q_INVOKABLE int requestCount(const QString& method, const QString& pathPattern) const;
    // From now until the next make(), the screens made sleep their refresh loops on a hub of the harness's
    // (never connected, on a clock that never moves) instead of the wall clock: a loop turns only when the
    // test wakes it with a conversation event, and hubSleeps() lists the durations of the sleeps waiting now.
    Q_INVOKABLE void useHub();
    Q_INVOKABLE void wakeHub();
    Q_INVOKABLE QVariantList hubSleeps() const;
    // The chat's menus and the assistant (harnessassistant.cpp): a scripted reply for a method and path
    // (kept until the test replaces it), the body of the last request to them, and the assistant's routes:
    // the given channels (a JSON array), every question answered at once with `answerJson`.
    Q_INVOKABLE void serve(const QString& method, const QString& path, int status, const QString& body);
    Q_INVOKABLE QString lastBody(const QString& method, const QString& pathPattern) const;
    Q_INVOKABLE void serveAssistant(const QString& channelsJson, const QString& answerJson);

Q_SIGNALS:
    void sessionChanged();

private:
    marovelle::fakes::FakeService m_service;
    marovelle::fakes::FakeIdentity m_identity{m_service};
    QNetworkAccessManager m_network;
    marovelle::fakes::MemorySecretStore m_keyring;
    QTemporaryDir m_folder;
    std::unique_ptr<marovelle::FileListCache> m_cache;
    std::unique_ptr<QSettings> m_preferences;
    std::unique_ptr<ScriptedGoogle> m_google;
    std::unique_ptr<ScriptedApple> m_apple;
    std::unique_ptr<HarnessModels> m_models;
    std::unique_ptr<marovelle::SidebarPreferences> m_sidebar;
    std::unique_ptr<marovelle::RestIdentityClient> m_identityClient;
    // The capability probe of each session made (a session moved aside keeps using its own).
    std::vector<std::unique_ptr<marovelle::CapabilityProbe>> m_probes;
    std::unique_ptr<marovelle::Session> m_session;
    QPointer<EngineServices> m_engineServices; // of the engine that made the harness
    // The session that screens reading the app's "Session" singleton see (the first one made), kept alive
    // with its identity client for as long as the harness lives: the engine holds on to its singleton.
    std::unique_ptr<marovelle::RestIdentityClient> m_singletonIdentity;
    std::unique_ptr<marovelle::Session> m_singleton;
    std::unique_ptr<marovelle::UnreadFeedViewModel> m_feed;
    std::unique_ptr<marovelle::fakes::ReplyGate> m_sends;
    std::unique_ptr<marovelle::fakes::ReplyGate> m_uploads;
    std::unique_ptr<marovelle::fakes::ReplyGate> m_members;
    // The hub of useHub() and the clock it sleeps on (made once: a screen of an earlier test may still sleep).
    std::unique_ptr<marovelle::ManualClock> m_hubClock;
    std::unique_ptr<HarnessHub> m_hub;
    bool m_usesHub = false;
    // The try-out's data set and the app's badge models (makeDemo).
    std::shared_ptr<marovelle::fakes::DemoChatStore> m_demoChats;
    std::unique_ptr<marovelle::APIUnreadFeedFactory> m_demoFeed;
    std::unique_ptr<marovelle::APIInternalChatListFactory> m_demoInternalChats;
    std::unique_ptr<marovelle::APICallListFactory> m_demoCalls;
    // The engine's push coordinator for the try-out's screens (the notifications screen reads it), on a
    // session bus that is not there: nothing is ever shown. Made once, as the engine keeps its singleton.
    std::unique_ptr<NoBusPush> m_push; // the engine's, when no other test gave it one

    void useModels(bool demo);
    // make(); with `findsMisa` the session's probe asks the service for its MISA channels.
    void makeSession(bool configured, bool findsMisa);
};
