#pragma once

#include "fakes/fakegateway.h"
#include "fakes/fakeidentity.h"
#include "fakes/fakenotificationserver.h"
#include "fakes/fakeservice.h"
#include "fakes/memorysecretstore.h"
#include "fakes/privatebus.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace marovelle {
class APIUnreadFeedFactory;
class DesktopNotifications;
class FileListCache;
class PlatformPushCoordinator;
class RealtimeHub;
class RestIdentityClient;
class Session;
namespace fakes {
class InternalChatStore;
}
} // namespace marovelle

struct NoBusPush;
class EngineServices;

// Desktop notifications as the app makes them, end to end: a session on the fake service (the user
// "lan@tiembanh.vn" in "ws-own" with the typical conversation replies and an internal chat store), the
// application's push coordinator over desktop notifications on a bus of the test's own with a fake
// notification server, and the real realtime hub connected to a fake gateway on loopback. It hands the
// engine its coordinator (the "PushCoordinator" singleton) and the main views their hub, so it must be made
// before any screen. Skips are for a machine without dbus-daemon (`busFailure`).
class NotificationHarness : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session CONSTANT)
    Q_PROPERTY(QString busFailure READ busFailure CONSTANT)
    // The coordinator of an app started without a session bus.
    Q_PROPERTY(QObject* pushWithoutBus READ pushWithoutBus CONSTANT)

public:
    explicit NotificationHarness(QObject* parent = nullptr);
    ~NotificationHarness() override;

    void classBegin() override;
    void componentComplete() override {}

    QObject* session() const;
    QString busFailure() const { return m_busFailure; }
    QObject* pushWithoutBus() const;

    // Signs in by e-mail (the user has said yes to notifications before) and returns once in "ws-own".
    Q_INVOKABLE bool signIn();
    // Whether the hub holds a connection to the gateway, and how many it opened so far (a new main view opens
    // its own: events pushed before it is open are lost).
    Q_INVOKABLE bool gatewayConnected() const;
    Q_INVOKABLE int gatewayHandshakes() const { return int(m_gateway.handshakes().size()); }
    // A customer writes into the conversation: "message:new" and "unread" to the workspace's group.
    Q_INVOKABLE void customerWrites(const QString& conversationId);
    // A colleague writes into an internal chat of the store (mentioning the user when `mention`), announced
    // with "internal:event" to the workspace's group. `chat` is made on first use: "group" (a group "Bếp"
    // with Trần Văn Minh) or "muted" (a group "Kho" the user muted).
    Q_INVOKABLE QString colleagueWrites(const QString& chat, const QString& text, bool mention = false);
    // A scripted reply of the REST service.
    Q_INVOKABLE void serve(const QString& method, const QString& path, int status, const QString& body);
    Q_INVOKABLE int requestCount(const QString& method, const QString& path) const;

    // What the notification server was asked to show, oldest first: {summary, body}.
    Q_INVOKABLE int shownCount() const;
    Q_INVOKABLE QVariantMap shown(int index) const;
    // The user clicks the index-th shown notification.
    Q_INVOKABLE void click(int index);

private:
    QTemporaryDir m_folder;
    marovelle::fakes::FakeService m_service;
    marovelle::fakes::FakeIdentity m_identity{m_service};
    marovelle::fakes::FakeGateway m_gateway;
    marovelle::fakes::PrivateBus m_bus;
    QString m_busFailure;
    QNetworkAccessManager m_network;
    marovelle::fakes::MemorySecretStore m_keyring;
    std::unique_ptr<QSettings> m_preferences;
    std::unique_ptr<marovelle::FileListCache> m_cache;
    std::unique_ptr<marovelle::fakes::FakeNotificationServer> m_server;
    std::unique_ptr<marovelle::DesktopNotifications> m_notifications;
    std::unique_ptr<marovelle::PlatformPushCoordinator> m_push;
    std::unique_ptr<marovelle::APIUnreadFeedFactory> m_unreadFeed;
    std::unique_ptr<NoBusPush> m_noBus;
    std::unique_ptr<marovelle::RealtimeHub> m_hub;
    std::unique_ptr<marovelle::RestIdentityClient> m_identityClient;
    std::unique_ptr<marovelle::Session> m_session;
    std::shared_ptr<marovelle::fakes::InternalChatStore> m_chats;
    QHash<QString, QString> m_chatIds; // by the test's name for them
    QPointer<EngineServices> m_engineServices;
};
