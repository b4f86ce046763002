#pragma once

#include "probe.h"

#include "fakes/fakegateway.h"
#include "fakes/fakeidentity.h"
#include "fakes/fakeservice.h"
#include "fakes/internalchatstore.h"

#include <QHash>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTimer>

#include <functional>
#include <memory>

namespace marovelle::bench {

// The service the measured app signs in to, sized by the bench: the try-out's data set for everything the
// signed-in app asks for at start (login, team, orders, …), with the conversations replaced by a store of
// generated ones, the realtime gateway the app connects to, and pictures served from loopback. It lives in
// the bench's own process: the app's figures then hold the app alone.
//
// The inbox's workspace lists `conversations` chats, newest first: "c-a" and "c-b" (the chats opened in
// turn), "c-long" (scrolled through), then the picture chats "c-pic-01" …, then short chats. Messages are
// made from their index when asked for, so a long chat costs the service nothing until it is read. The
// workspace's orders and customers are `orders` and `customers` generated records (the lists scrolled through);
// its internal chats are two of `cachedMessages` messages (opened in turn) and one of `longMessages` (scrolled).
class BenchService {
public:
    static QString cachedChat(int which) { return which == 0 ? QStringLiteral("c-a") : QStringLiteral("c-b"); }
    static QString longChat() { return QStringLiteral("c-long"); }
    static QString pictureChat(int n); // 1-based
    // The internal chats of the workspace: two opened in turn and one scrolled through (0, 1, 2).
    QString internalChat(int which) const { return m_internalChats.value(which); }

    explicit BenchService(Sizes sizes);
    ~BenchService();

    bool start();
    QUrl baseUrl() const { return m_service.baseUrl(); }
    // The identity configuration that points at this service (what ships beside the app's executable).
    QByteArray identityConfiguration() const { return m_identity.propertyList(); }
    // The keyring entry of a user who signed in before (the app restores the session from it at start).
    QByteArray savedSession();

    // What each list the bench measures shows, as text, for the floor to draw the same rows: the inbox's rows
    // (name and preview), a chat's messages (oldest first) and the burst's messages.
    QStringList inboxRows() const;
    QStringList chatTexts(const QString& conversationId) const;
    static QString burstText(int n);
    QStringList internalChatTexts(int which) const { return m_internalTexts.value(which); }
    QStringList orderRows() const;
    QStringList customerRows() const;

    // Takes back what the bursts added, so that every round of the bench reads the same chats.
    void resetBursts();

    // `count` new customer messages into the chat, `perSecond` of them a second, each announced on the
    // gateway as the service does; `done` runs after the last one.
    void burst(const QString& conversationId, int count, int perSecond, std::function<void()> done);

private:
    struct Chat {
        QJsonObject conversation;
        int generated = 0;  // messages made from their index
        int pictures = 0;   // of them, pictures (the newest ones)
        QList<QJsonObject> appended; // after the generated ones (the burst)
        QJsonObject seeded;          // the conversation as it was made, before any burst
    };

    void addChat(const QString& id, const QString& name, int messages, int pictures);
    QJsonObject message(const Chat& chat, int index) const;
    fakes::FakeReply list(const fakes::RecordedRequest& request) const;
    fakes::FakeReply messages(const fakes::RecordedRequest& request) const;
    fakes::FakeReply picture(const fakes::RecordedRequest& request);
    fakes::FakeReply orders(const fakes::RecordedRequest& request) const;
    fakes::FakeReply customers(const fakes::RecordedRequest& request) const;
    Chat* chatFor(const fakes::RecordedRequest& request);

    Sizes m_sizes;
    fakes::FakeService m_service;
    fakes::FakeIdentity m_identity{m_service};
    fakes::FakeGateway m_gateway;
    QNetworkAccessManager m_network;
    QList<std::shared_ptr<Chat>> m_chats; // newest first
    QHash<QString, std::shared_ptr<Chat>> m_byId;
    QHash<QString, QByteArray> m_pictures; // made on first request
    std::shared_ptr<fakes::InternalChatStore> m_internal;
    QStringList m_internalChats;
    QList<QStringList> m_internalTexts; // of each internal chat, oldest first
    QList<QJsonObject> m_orders;           // newest first
    QList<QJsonObject> m_customers;        // newest first
    qint64 m_newest = 0;                   // seconds since the epoch of the newest seeded message
    QTimer m_burst;
};

} // namespace marovelle::bench
