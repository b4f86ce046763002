#pragma once

#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace marovelle {

// The redirect target of a browser sign-in: a one-page HTTP listener on 127.0.0.1 (an ephemeral port) that
// takes the parameters of a GET query or of a form POST to its callback path. Any local program can reach it,
// so the acceptor decides (by the state parameter) whether a request is the awaited one; others are answered
// and ignored. Requests are small: anything larger than 64 KiB is dropped.
class LoopbackReceiver : public QObject {
    Q_OBJECT
public:
    using Acceptor = std::function<bool(const QMap<QString, QString>& parameters)>;

    explicit LoopbackReceiver(QObject* parent = nullptr);
    ~LoopbackReceiver() override;

    bool listen();
    void close();
    // http://127.0.0.1:<port>/callback
    QUrl redirectURI() const;
    void setAcceptor(Acceptor acceptor) { m_acceptor = std::move(acceptor); }

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(Connection* connection);
    void answer(Connection* connection, int status, const QByteArray& html);

    QTcpServer m_server;
    Acceptor m_acceptor;
    QList<Connection*> m_connections;
};

} // namespace marovelle
