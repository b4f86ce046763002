#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace marovelle::fakes {

// A real registrar and proxy for the SIP user agent's tests: Kamailio with kamailio.cfg beside this file (users
// 1001-1003 with passwords "secret" + name, digest qop=auth, numbers starting with 9 routed to a sipp callee on
// uasPort). Only for a private network namespace (fixed ports). One per test case, so nonces and registrations
// never carry over.
class KamailioPeer {
public:
    static constexpr quint16 sipPort = 15060;
    static constexpr quint16 wsPort = 18080;
    static constexpr quint16 uasPort = 15070;

    KamailioPeer() = default;
    ~KamailioPeer();
    KamailioPeer(const KamailioPeer&) = delete;
    KamailioPeer& operator=(const KamailioPeer&) = delete;

    // Starts it and returns once a UDP OPTIONS is answered with 200; false (with the reason in error()) when not.
    bool start();
    // SIGTERM, then waits for it to end.
    void stop();

    static QString wsURL() { return QStringLiteral("ws://127.0.0.1:%1").arg(wsPort); }
    static QString fakesFolder();
    QString error() const { return m_error; }
    QByteArray log() const;

private:
    bool answersOptions();

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};

} // namespace marovelle::fakes
