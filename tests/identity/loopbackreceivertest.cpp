#include "foundation/clock.h"
#include "identity/loopbackreceiver.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A client socket of another local program, connected to the receiver and sending nothing.
std::unique_ptr<QTcpSocket> idleConnection(const LoopbackReceiver& receiver)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(receiver.redirectURI().host(), quint16(receiver.redirectURI().port()));
    EXPECT_TRUE(spinUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
    return socket;
}

// A connection of a local program from its own loopback address, complete when this returns: the system
// finishes the handshake and queues it for the listener whether or not the listener runs meanwhile.
std::unique_ptr<QTcpSocket> connectionFrom(const QHostAddress& from, const QUrl& to)
{
    auto socket = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(socket->bind(from));
    socket->connectToHost(to.host(), quint16(to.port()));
    EXPECT_TRUE(socket->waitForConnected(10000)) << socket->errorString().toStdString();
    return socket;
}

int statusOf(QNetworkReply* reply)
{
    spinUntil([&] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

TEST(LoopbackReceiver, OnlyTheCallbackPathReachesTheAcceptor)
{
    ManualClock clock;
    LoopbackReceiver receiver(clock);
    ASSERT_TRUE(receiver.listen());
    EXPECT_EQ(receiver.redirectURI().host(), u"127.0.0.1"_s);
    QList<QMap<QString, QString>> seen;
    receiver.setAcceptor([&](const QMap<QString, QString>& parameters) {
        seen.append(parameters);
        return parameters.value(u"state"_s) == u"s1"_s;
    });
    QNetworkAccessManager network;
    QUrl base = receiver.redirectURI();

    QUrl favicon = base;
    favicon.setPath(u"/favicon.ico"_s);
    EXPECT_EQ(statusOf(network.get(QNetworkRequest(favicon))), 404);
    EXPECT_TRUE(seen.isEmpty());

    QUrl wrongState = base;
    wrongState.setQuery(u"code=c&state=other"_s);
    EXPECT_EQ(statusOf(network.get(QNetworkRequest(wrongState))), 400);

    QNetworkRequest post(base);
    post.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    EXPECT_EQ(statusOf(network.post(post, "state=s1&user=%7B%22a%22%3A1%7D&name=L%C3%AAn+Th%E1%BB%8B")), 200);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.last().value(u"user"_s), u"{\"a\":1}"_s);
    EXPECT_EQ(seen.last().value(u"name"_s), u"Lên Thị"_s); // "+" is a space in a form
}

TEST(LoopbackReceiver, OversizedRequestsAreDropped)
{
    ManualClock clock;
    LoopbackReceiver receiver(clock);
    ASSERT_TRUE(receiver.listen());
    bool called = false;
    receiver.setAcceptor([&](const QMap<QString, QString>&) { return called = true; });

    QTcpSocket socket;
    socket.connectToHost(receiver.redirectURI().host(), quint16(receiver.redirectURI().port()));
    ASSERT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("POST /callback HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n");
    ASSERT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(called);
}

TEST(LoopbackReceiver, IdleConnectionsDoNotCrowdOutTheRedirect)
{
    ManualClock clock;
    LoopbackReceiver receiver(clock);
    ASSERT_TRUE(receiver.listen());
    bool accepted = false;
    receiver.setAcceptor([&](const QMap<QString, QString>& parameters) {
        return accepted = parameters.value(u"state"_s) == u"s1"_s;
    });

    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 200; ++i)
        flood.push_back(idleConnection(receiver));
    const auto dropped = [&] {
        return std::count_if(flood.begin(), flood.end(), [](const std::unique_ptr<QTcpSocket>& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    // Only the newest few are still held, each with its deadline running.
    ASSERT_TRUE(spinUntil([&] { return dropped() == 200 - LoopbackReceiver::maxSilentConnections; }));
    EXPECT_EQ(clock.sleepers(), LoopbackReceiver::maxSilentConnections);

    QNetworkAccessManager network;
    QUrl redirect = receiver.redirectURI();
    redirect.setQuery(u"code=c&state=s1"_s);
    EXPECT_EQ(statusOf(network.get(QNetworkRequest(redirect))), 200);
    EXPECT_TRUE(accepted);
}

TEST(LoopbackReceiver, AConnectionWithoutACompleteRequestEndsAtItsDeadline)
{
    ManualClock clock;
    LoopbackReceiver receiver(clock);
    ASSERT_TRUE(receiver.listen());
    receiver.setAcceptor([](const QMap<QString, QString>&) { return true; });

    const std::pair<const char*, QByteArray> cases[] = {
        {"nothing sent", {}},
        {"half a request", "GET /callback?state=s1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
    };
    for (const auto& [name, sent] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QTcpSocket> socket = idleConnection(receiver);
        if (!sent.isEmpty())
            socket->write(sent);
        ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1 && socket->bytesToWrite() == 0; }));
        clock.advance(LoopbackReceiver::requestDeadline - 1ms);
        QCoreApplication::processEvents();
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
        clock.advance(1ms);
        EXPECT_TRUE(spinUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(clock.sleepers(), 0);
    }

    // A request answered in time has no deadline left.
    QNetworkAccessManager network;
    QUrl redirect = receiver.redirectURI();
    redirect.setQuery(u"state=s1"_s);
    EXPECT_EQ(statusOf(network.get(QNetworkRequest(redirect))), 200);
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST(LoopbackReceiver, AConnectFloodNeverCrowdsOutTheRedirect)
{
    // Several local programs open connections and never say anything, as fast as the system lets them, so
    // that the listener finds the flood in its queue before and after the browser's redirect: every time, the
    // redirect is answered, and the flood holds no more than the few silent connections it may.
    const QList<QHostAddress> programs{QHostAddress(u"127.0.0.2"_s), QHostAddress(u"127.0.0.3"_s),
                                       QHostAddress(u"127.0.0.4"_s), QHostAddress(u"127.0.0.5"_s)};
    struct Rate {
        const char* name;
        int connections; // of the flood, just before the redirect and again just after it
    };
    const Rate rates[] = {
        {"no flood", 0},
        {"one turn's worth", LoopbackReceiver::acceptBatch},
        {"past the silent limit", LoopbackReceiver::maxSilentConnections * 4},
        {"hundreds", 400},
    };
    constexpr int redirects = 5;
    for (const Rate& rate : rates) {
        SCOPED_TRACE(rate.name);
        for (int attempt = 0; attempt < redirects; ++attempt) {
            SCOPED_TRACE(attempt);
            ManualClock clock;
            LoopbackReceiver receiver(clock);
            ASSERT_TRUE(receiver.listen());
            int accepted = 0;
            receiver.setAcceptor([&](const QMap<QString, QString>& parameters) {
                const bool ours = parameters.value(u"state"_s) == u"s1"_s;
                accepted += ours ? 1 : 0;
                return ours;
            });
            const QUrl address = receiver.redirectURI();
            std::vector<std::unique_ptr<QTcpSocket>> flood;
            const auto burst = [&] {
                for (int i = 0; i < rate.connections; ++i)
                    flood.push_back(connectionFrom(programs.at(i % programs.size()), address));
            };

            // Nothing runs the listener until the flood, the redirect and the flood behind it are queued: the
            // redirect's request lies at the system, unread, with connections on both sides of it.
            burst();
            const std::unique_ptr<QTcpSocket> browser = connectionFrom(QHostAddress::LocalHost, address);
            browser->write("GET /callback?code=c&state=s1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            ASSERT_TRUE(browser->waitForBytesWritten(10000));
            burst();
            ASSERT_TRUE(flood.size() == std::size_t(2 * rate.connections));

            QByteArray reply;
            ASSERT_TRUE(spinUntil([&] {
                reply += browser->readAll();
                return reply.contains("\r\n\r\n") || browser->state() == QAbstractSocket::UnconnectedState;
            }));
            EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.left(40).toStdString();
            EXPECT_EQ(accepted, 1);
            // Only silent connections are left, each on its deadline, however many came.
            EXPECT_LE(clock.sleepers(), LoopbackReceiver::maxSilentConnections);
        }
    }
}
