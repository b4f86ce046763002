#pragma once

#include "foundation/cancellation.h"
#include "identityclient.h"
#include "identityconfig.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QObject>

class QNetworkAccessManager;

namespace marovelle {

class Clock;
class SecretStore;

// The identity service client over the service's REST interface (accounts and secure-token endpoints).
// The signed-in user and its refresh token are kept in the user's keyring, and restored from there at start;
// the ID token is kept in memory only. A refresh that the service refuses because the account was disabled,
// deleted or its tokens revoked signs the user out here, as it would anywhere else. Callers that need a new
// ID token at the same time share one refresh, which belongs to the client: a caller that stops waiting
// leaves it running for the others.
class RestIdentityClient final : public QObject, public IdentityClient {
    Q_OBJECT
public:
    RestIdentityClient(IdentityConfig config, QNetworkAccessManager& network, SecretStore& secrets, Clock& clock,
                       QObject* parent = nullptr);
    ~RestIdentityClient() override;

    int addAuthStateListener(Listener listener) override;
    void removeAuthStateListener(int handle) override;
    std::optional<IdentityUser> currentUser() const override { return m_user; }
    std::optional<QString> clientId() const override { return m_config.clientId; }

    QCoro::Task<IdentityUser> signIn(IdentityCredential credential) override;
    QCoro::Task<QString> idToken(bool forceRefresh) override;
    QCoro::Task<> reauthenticate(IdentityCredential credential) override;
    QCoro::Task<> deleteUser() override;
    QCoro::Task<> revokeAppleAuthorizationCode(QString code) override;
    QCoro::Task<> signOut() override;
    void setSessionNotKeptHandler(std::function<void()> handler) override { m_onNotKept = std::move(handler); }

    bool isRestored() const { return m_restored; }
    // The clock of every request's idle time limit; null (the default) is the wall clock.
    void setTimeLimitClock(Clock* clock) { m_timeLimitClock = clock; }
    static QString secretKey() { return QStringLiteral("identity-session"); }

private:
    struct Tokens {
        QString uid;
        std::optional<QString> email;
        QString idToken;
        QString refreshToken;
        qint64 expiresIn = 3600;
    };

    struct Refresh;

    QCoro::Task<> restore();
    // One refresh at the secure-token endpoint; idToken() shares it between its callers.
    QCoro::Task<QString> refreshIdToken();
    QCoro::Task<QJsonObject> post(QUrl url, QByteArray body, QByteArray contentType);
    QUrl endpoint(const QUrl& base, const QString& path) const;
    QCoro::Task<Tokens> exchange(IdentityCredential credential);
    QCoro::Task<IdentityUser> lookup(QString idToken);
    QCoro::Task<> persist(quint64 generation);
    void adopt(const IdentityUser& user, const Tokens& tokens);
    // Forgets the user in memory and tells the listeners; the keyring entry is removed by the caller.
    void forgetUser();
    QCoro::Task<> removeStoredSession();
    void notify();
    void deliver(int handle, const std::optional<IdentityUser>& user);

    IdentityConfig m_config;
    QNetworkAccessManager& m_network;
    SecretStore& m_secrets;
    Clock& m_clock;
    Clock* m_timeLimitClock = nullptr;
    std::function<void()> m_onNotKept;
    bool m_toldNotKept = false; // the user hears of a missing keyring once, not at every token refresh

    std::optional<IdentityUser> m_user;
    QString m_refreshToken;
    QString m_idToken;
    QDateTime m_idTokenExpiry;
    quint64 m_generation = 0; // moves at every change of user, so late replies never revive a signed-out user

    bool m_restored = false;
    int m_nextHandle = 1;
    QMap<int, Listener> m_listeners;
    QList<int> m_awaitingFirstCall;
    std::shared_ptr<Refresh> m_refresh; // the refresh in flight, if any
    CancelScope m_scope;
    CancelScope m_refreshes; // the refreshes, which outlive whichever caller started them
};

} // namespace marovelle
