#include "identity/loopbackreceiver.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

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
    LoopbackReceiver receiver;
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
    LoopbackReceiver receiver;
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
