/*
 * Runs the WebSocket SIP transport against a real server on loopback. The server lives on the
 * test's own thread, so its lists of sockets and frames fill only while await, spinUntil or a
 * signal spy runs the event loop; hence the waits before they are read. The tests cover which
 * addresses are allowed, messages in both directions, how the end of a connection is reported, and
 * the size limit on incoming messages.
 */
#include "foundation/error.h"
#include "sip/websocketsiptransport.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::spinUntil;

namespace {

// A WebSocket server on loopback that keeps its connections and what they sent.
class SipWebSocketServer {
public:
    // The handlers hold this, so the object must stay where it was made.
    explicit SipWebSocketServer(const QStringList& subprotocols)
    {
        m_server.setSupportedSubprotocols(subprotocols);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] {
            while (QWebSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [this](const QString& text) { frames.append(text); });
                sockets.append(socket);
            }
        });
    }
    // Port 0 lets the system pick a free port, so url() is of use only after listen() has
    // succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(u"ws://127.0.0.1:%1/"_s.arg(m_server.serverPort())); }

    QStringList frames;
    QList<QWebSocket*> sockets;

private:
    // As the last member it is destroyed first, so the lists that its handlers append to still
    // exist while it shuts down.
    QWebSocketServer m_server{u"sip-test"_s, QWebSocketServer::NonSecureMode};
};

TEST(WebSocketSipTransport, OnlySecureOrLoopbackAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"wss://pbx.example.vn/ws", true},
        {"WSS://pbx.example.vn:8443", true},
        {"ws://127.0.0.1:8080", true},
        {"ws://localhost:8080", true},
        {"ws://[::1]:8080", true},
        {"ws://pbx.example.vn/ws", false},
        {"ws://10.0.0.1", false},
        {"https://pbx.example.vn", false},
        {"wss://", false},
        {"not a url", false},
    };
    for (const auto& [address, allowed] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(WebSocketSipTransport::isAllowed(QUrl(QString::fromUtf8(address))), allowed);
    }
    WebSocketSipTransport plain(QUrl(u"ws://pbx.example.vn/ws"_s));
    EXPECT_THROW(await(plain.connect()), MessageError);
    EXPECT_THROW(await(plain.send(u"OPTIONS"_s)), MessageError);
}

TEST(WebSocketSipTransport, CarriesOneMessagePerFrameBothWays)
{
    SipWebSocketServer server({u"sip"_s});
    ASSERT_TRUE(server.listen());
    WebSocketSipTransport transport(server.url());
    QStringList received;
    QList<std::optional<QString>> ends;
    transport.setHandlers([&](const QString& text) { received.append(text); },
                          [&](const std::optional<QString>& error) { ends.append(error); });
    await(transport.connect());
    // connect() may return before the server's newConnection handler has run, and sockets[0] is
    // read next.
    ASSERT_TRUE(spinUntil([&] { return server.sockets.size() == 1; }));
    EXPECT_EQ(server.sockets[0]->subprotocol(), u"sip"_s);

    const QString request = u"OPTIONS sip:pbx SIP/2.0\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n"_s;
    await(transport.send(request));
    await(transport.send(u"second"_s));
    ASSERT_TRUE(spinUntil([&] { return server.frames.size() == 2; }));
    EXPECT_EQ(server.frames, (QStringList{request, u"second"_s}));

    server.sockets[0]->sendTextMessage(u"SIP/2.0 200 OK\r\n\r\n"_s);
    ASSERT_TRUE(spinUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{u"SIP/2.0 200 OK\r\n\r\n"_s});

    // The far end closing is reported once; after that nothing can be sent.
    server.sockets[0]->close();
    ASSERT_TRUE(spinUntil([&] { return !ends.isEmpty(); }));
    EXPECT_EQ(ends.size(), 1);
    EXPECT_THROW(await(transport.send(u"late"_s)), MessageError);
}

TEST(WebSocketSipTransport, OurOwnCloseIsNotReported)
{
    SipWebSocketServer server({u"sip"_s});
    ASSERT_TRUE(server.listen());
    WebSocketSipTransport transport(server.url());
    int ends = 0;
    transport.setHandlers({}, [&](const std::optional<QString>&) { ++ends; });
    await(transport.connect());
    ASSERT_TRUE(spinUntil([&] { return server.sockets.size() == 1; }));
    // The spy is attached before close(), so the signal cannot pass unseen.
    QSignalSpy closed(server.sockets[0], &QWebSocket::disconnected);
    transport.close();
    ASSERT_TRUE(closed.wait());
    // A second connect opens a new connection in place of the first.
    await(transport.connect());
    ASSERT_TRUE(spinUntil([&] { return server.sockets.size() == 2; }));
    EXPECT_EQ(ends, 0);
}

TEST(WebSocketSipTransport, RefusesAServerWithoutTheSipSubprotocol)
{
    // With no subprotocol on offer the handshake agrees on none, and connect() must then fail
    // rather than carry on without sip.
    SipWebSocketServer server({});
    ASSERT_TRUE(server.listen());
    WebSocketSipTransport transport(server.url());
    EXPECT_THROW(await(transport.connect()), MessageError);
    EXPECT_THROW(await(transport.send(u"REGISTER"_s)), MessageError);
}

TEST(WebSocketSipTransport, ConnectFailsWhenNothingListens)
{
    // Listening for a moment yields a real port number; the server is gone at the end of the inner
    // block, which leaves that port with no listener.
    QUrl closed;
    {
        SipWebSocketServer server({u"sip"_s});
        ASSERT_TRUE(server.listen());
        closed = server.url();
    }
    WebSocketSipTransport transport(closed);
    EXPECT_THROW(await(transport.connect()), MessageError);
}

TEST(WebSocketSipTransport, AMessageOverTheLimitEndsTheConnection)
{
    const qsizetype limit = qsizetype(WebSocketSipTransport::maxIncomingBytes);
    // The limit itself is still accepted. Each x is one byte in UTF-8, so the character counts
    // here are byte counts too.
    const struct {
        const char* name;
        qsizetype size;
        std::optional<QString> end;
    } cases[] = {
        {"a message of the largest size", limit, std::nullopt},
        {"one byte over", limit + 1, u"message too large"_s},
    };
    SipWebSocketServer server({u"sip"_s});
    ASSERT_TRUE(server.listen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebSocketSipTransport transport(server.url());
        QStringList received;
        QList<std::optional<QString>> ends;
        transport.setHandlers([&](const QString& text) { received.append(text); },
                              [&](const std::optional<QString>& error) { ends.append(error); });
        // Both cases share the server, which keeps its earlier sockets, so the new connection
        // shows as a count one higher and is the last in the list.
        const qsizetype connections = server.sockets.size();
        await(transport.connect());
        ASSERT_TRUE(spinUntil([&] { return server.sockets.size() == connections + 1; }));
        QWebSocket* far = server.sockets.last();
        far->sendTextMessage(QString(c.size, u'x'));
        // After an accepted message this one must arrive too, making two; after an oversized one
        // it must not, so received stays empty.
        far->sendTextMessage(u"SIP/2.0 200 OK\r\n\r\n"_s);
        if (!c.end) {
            // Stopping on an end as well lets a wrong refusal fail at the checks below instead of
            // running out of time.
            ASSERT_TRUE(spinUntil([&] { return received.size() == 2 || !ends.isEmpty(); }));
            EXPECT_EQ(received.first().size(), c.size);
            EXPECT_TRUE(ends.isEmpty());
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return !ends.isEmpty(); }));
        EXPECT_EQ(ends, (QList<std::optional<QString>>{c.end}));
        EXPECT_TRUE(received.isEmpty());
        // The server learns the code only from the close frame, so this waits for it to arrive.
        EXPECT_TRUE(spinUntil([&] { return far->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData; }));
        EXPECT_THROW(await(transport.send(u"late"_s)), MessageError);
    }
}

} // namespace
