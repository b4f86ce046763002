/*
 * A signed-in session, its realtime hub and its desktop notifications run here against fakes for
 * the REST service, the gateway, the identity service and the notification server. The constructor
 * builds them from the bottom up, since later objects keep pointers or references to earlier ones,
 * and classBegin() then lends them to the QML engine. After signIn(), a test changes the store or
 * pushes gateway events and reads what arrived at the notification server. The destructor takes
 * the loans back and tears down in the reverse direction.
 */
#include "notificationharness.h"
#include "nobuspush.h"

#include "conversations/unreadfeedshellmodel.h"
#include "engine/engineservices.h"
#include "fakes/conversationreplies.h"
#include "fakes/corereplies.h"
#include "fakes/internalchatstore.h"
#include "foundation/clock.h"
#include "identity/restidentityclient.h"
#include "push/desktopnotifications.h"
#include "push/platformpushcoordinator.h"
#include "realtime/realtimeevent.h"
#include "realtime/realtimehub.h"
#include "foundation/filelistcache.h"
#include "session/session.h"
#include "ui/mainviewservices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace marovelle;
using fakes::FakeReply;

namespace {

// The one workspace id that the store's chats, the saved workspace preference and the gateway's
// group names must share; if they differed, events would go to a group other than that of the
// signed-in workspace.
const QString workspace = u"ws-own"_s;

// Checks first and runs events only while the condition is false, for up to 30 seconds. The events
// must run here because the replies it waits for arrive through this thread's event loop. The last
// check counts a condition that came true in the final round.
template<typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

NotificationHarness::NotificationHarness(QObject* parent) : QObject(parent)
{
    m_service.start();
    m_gateway.start();
    // Preferences and cache live in the temporary folder, so a run neither reads nor changes the
    // user's own settings.
    m_preferences = std::make_unique<QSettings>(m_folder.filePath(u"prefs.ini"_s), QSettings::IniFormat);
    m_cache = std::make_unique<FileListCache>(m_folder.filePath(u"caches/Marovelle"_s));

    // An empty string means the bus started. Otherwise the failure text is kept for QML, no
    // notification server is made, and the notifications get a connection name that was never
    // opened; the rest of the harness is still built.
    m_busFailure = m_bus.start();
    if (m_busFailure.isEmpty()) {
        m_server = std::make_unique<fakes::FakeNotificationServer>(m_bus.connect(u"server"_s));
        m_notifications = std::make_unique<DesktopNotifications>(m_bus.connect(u"app"_s), *m_preferences, u"Marovelle"_s);
    } else {
        m_notifications = std::make_unique<DesktopNotifications>(QDBusConnection(u"marovelle-test-no-bus"_s),
                                                                 *m_preferences, u"Marovelle"_s);
    }
    m_push = std::make_unique<PlatformPushCoordinator>(*m_notifications, *m_preferences, Clock::system());
    m_unreadFeed = std::make_unique<APIUnreadFeedFactory>(m_push.get());
    // As the app is started without a session bus.
    m_noBus = std::make_unique<NoBusPush>(m_folder.filePath(u"nobus.ini"_s));
    m_hub = std::make_unique<RealtimeHub>(Clock::system());

    fakes::CoreReplies::install(m_service);
    fakes::ConversationReplies::install(m_service);
    m_identity.addPasswordAccount(fakes::CoreReplies::userId(), u"lan@tiembanh.vn"_s, u"bánh mì 123"_s);
    // The session gets its gateway address from this reply, which is how the hub ends up at the
    // fake gateway. The gateway has to be started before its address is read.
    const QJsonObject im{{u"userID"_s, fakes::CoreReplies::userId()},
                         {u"token"_s, u"gateway-token"_s},
                         {u"wsAddr"_s, m_gateway.address()},
                         {u"platformID"_s, 5},
                         {u"expireTimeSeconds"_s, 86400}};
    m_service.on("GET", u"/api/auth/im"_s, FakeReply::json(QJsonDocument(QJsonObject{{u"im"_s, im}}).toJson()));

    // The chat store uses the same user id as the core replies and the password account, so all
    // the fakes speak of one person.
    m_chats = fakes::InternalChatStore::install(m_service, fakes::CoreReplies::userId(),
                                                fakes::InternalChatStore::Uploads::Skip);
    m_chats->addUser(workspace, {fakes::CoreReplies::userId(), u"Nguyễn Thị Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt});
    m_chats->addUser(workspace, {u"u-minh"_s, u"Trần Văn Minh"_s, u"minh@tiembanh.vn"_s, std::nullopt});
    // A minute apart, so that every new message is later than the one before it.
    auto next = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc().addDays(-1));
    // Each reading moves the clock on by 60 seconds, starting from a day ago: the first gives
    // yesterday plus one minute, and 1440 readings pass before it has covered that day. The shared
    // pointer keeps the time alive inside the copied function.
    m_chats->setClock([next] { return *next = next->addSecs(60); });

    m_identityClient = std::make_unique<RestIdentityClient>(m_identity.config(), m_network, m_keyring, Clock::system());
    // The services are handed over as plain pointers, so what they point to must outlive the
    // session; it is therefore built last and reset first.
    SessionServices services;
    services.network = &m_network;
    services.apiURL = m_service.baseUrl();
    services.identity = m_identityClient.get();
    services.cache = m_cache.get();
    services.preferences = m_preferences.get();
    services.clock = &Clock::system();
    services.pushCoordinator = m_push.get();
    m_session = std::make_unique<Session>(services);
}

// QML calls this once the object belongs to an engine and before its properties are set. The
// constructor is too early to find the engine's services. Without them nothing is lent, and the
// destructor skips its clean-up through the same null pointer.
void NotificationHarness::classBegin()
{
    m_engineServices = EngineServices::of(this);
    if (!m_engineServices)
        return;
    m_engineServices->push = m_push.get();
    m_engineServices->session = m_session.get();
    MainViewServices mainView;
    mainView.cache = m_cache.get();
    mainView.realtime = m_hub.get();
    mainView.unreadFeed = m_unreadFeed.get(); // the Chat badge, as the app makes it
    m_engineServices->mainView = mainView;
}

NotificationHarness::~NotificationHarness()
{
    // The pointer is null when the engine's services went first. Each loan is withdrawn only if it
    // is still this harness's own, so the values of a harness made later survive. The hub stands
    // for the whole `mainView` set, which was assigned in one piece.
    if (m_engineServices) {
        if (m_engineServices->mainView.realtime == m_hub.get())
            m_engineServices->mainView = MainViewServices{};
        if (m_engineServices->session == m_session.get())
            m_engineServices->session = nullptr;
        if (m_engineServices->push == m_push.get())
            m_engineServices->push = nullptr;
    }
    // Users go before what they use: the session holds the coordinator, and the coordinator was
    // built on the notifications.
    m_session.reset();
    m_hub.reset();
    m_push.reset();
    m_notifications.reset();
    m_noBus.reset();
    QCoreApplication::processEvents(); // calls still waiting on the bus end here
}

QObject* NotificationHarness::session() const
{
    return m_session.get();
}

QObject* NotificationHarness::pushWithoutBus() const
{
    return &m_noBus->coordinator;
}

bool NotificationHarness::signIn()
{
    // Both preferences must be set before the session starts, so that it finds the permission
    // granted and "ws-own" as the last workspace.
    m_preferences->setValue(DesktopNotifications::permissionKey(), true);
    m_preferences->setValue(u"lastWorkspaceId"_s, workspace);
    m_session->start();
    // Sign-in begins only after the start has settled in the signed-out phase. Each of the two
    // waits has its own limit, so a failing call can take about 60 seconds before it returns
    // false.
    if (!waitFor([this] { return m_session->phase() == Session::Phase::SignedOut; }))
        return false;
    m_session->setInboxLoaded(true);
    m_session->startEmailSignIn(u"lan@tiembanh.vn"_s, u"bánh mì 123"_s);
    // The phase alone is not enough: the workspace must be the expected one and the session idle
    // before a test goes on.
    return waitFor([this] {
        return m_session->phase() == Session::Phase::SignedIn && m_session->workspaceId() == workspace
               && !m_session->isBusy();
    });
}

bool NotificationHarness::gatewayConnected() const
{
    return m_hub->connected();
}

// Only announces the message: the scripted conversation replies stay as they are, and a test that
// needs other contents sets them with serve(). Both events carry the same conversation id and go
// out in one push.
void NotificationHarness::customerWrites(const QString& conversationId)
{
    const QString group = RealtimeEvent::groupForRoom(workspace);
    const QByteArray data =
        QJsonDocument(QJsonObject{{u"conversation_id"_s, conversationId}}).toJson(QJsonDocument::Compact);
    m_gateway.push({fakes::FakeGateway::event(u"message:new"_s, group, data),
                    fakes::FakeGateway::event(u"unread"_s, group, data)});
}

QString NotificationHarness::colleagueWrites(const QString& chat, const QString& text, bool mention)
{
    QString id = m_chatIds.value(chat);
    if (id.isEmpty()) {
        // Any name other than "muted" makes a group called "Bếp", filed under the name given. A
        // second call with "group" finds its id and writes into the same chat.
        const QString name = chat == u"muted"_s ? u"Kho"_s : u"Bếp"_s;
        id = m_chats->addChat(workspace, u"group"_s, name,
                              {{fakes::CoreReplies::userId(), u"member"_s}, {u"u-minh"_s, u"admin"_s}});
        // Muting comes before the first message, so that message already falls into a muted chat.
        if (chat == u"muted"_s)
            m_chats->setMuted(id, fakes::CoreReplies::userId(), true);
        m_chatIds.insert(chat, id);
    }
    m_chats->post(id, u"u-minh"_s, text, mention ? QList<QString>{fakes::CoreReplies::userId()} : QList<QString>{});
    // Sent after the message is stored and without its text: whoever reads the chat on this event
    // finds the message there.
    m_gateway.push({fakes::FakeGateway::event(u"internal:event"_s, RealtimeEvent::groupForRoom(workspace))});
    return id;
}

void NotificationHarness::serve(const QString& method, const QString& path, int status, const QString& body)
{
    // This route is newer than those of the constructor, so it answers in their place from now on.
    m_service.on(method.toLatin1(), path, FakeReply::json(status, body.toUtf8()));
}

int NotificationHarness::requestCount(const QString& method, const QString& path) const
{
    return int(m_service.requestsTo(method.toLatin1(), path).size());
}

int NotificationHarness::shownCount() const
{
    // Without a bus there is no server, and the count is 0 rather than an error.
    return m_server ? int(m_server->received().size()) : 0;
}

QVariantMap NotificationHarness::shown(int index) const
{
    // An index outside the received list, or a missing server, gives an empty map, so a test can
    // ask before anything was shown.
    if (!m_server || index < 0 || index >= m_server->received().size())
        return {};
    const fakes::ReceivedNotification& n = m_server->received().at(index);
    return {{u"summary"_s, n.summary}, {u"body"_s, n.body}, {u"appName"_s, n.appName}};
}

void NotificationHarness::click(int index)
{
    // The server numbers its notifications from 1 in the order received.
    if (m_server)
        m_server->invoke(uint(index + 1));
}
