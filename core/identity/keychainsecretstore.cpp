#include "keychainsecretstore.h"

#include "foundation/cancellation.h"
#include "identityerror.h"
#include "identitylogging.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace marovelle {

namespace {

// Runs one keychain job to its end. A cancelled wait leaves the job to finish on its own (it deletes itself).
QCoro::Task<> run(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard(job);
    Suspension wait(
        [guard](Suspension::Completion done) {
            QObject::connect(guard.data(), &QKeychain::Job::finished, guard.data(), [done] { done(); });
            guard->start();
        },
        [guard] {
            if (guard) {
                QObject::disconnect(guard.data(), &QKeychain::Job::finished, nullptr, nullptr);
                guard->setAutoDelete(true);
            }
        });
    co_await wait;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QPointer<QKeychain::ReadPasswordJob> guard(job);
    co_await run(job);
    std::unique_ptr<QKeychain::ReadPasswordJob> owned(guard.data());
    if (owned->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (owned->error() != QKeychain::NoError) {
        qCWarning(lcIdentity) << "keyring read failed:" << owned->error();
        throw IdentityError(IdentityError::KeychainError);
    }
    co_return owned->binaryData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QByteArray secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(secret);
    QPointer<QKeychain::WritePasswordJob> guard(job);
    co_await run(job);
    std::unique_ptr<QKeychain::WritePasswordJob> owned(guard.data());
    if (owned->error() != QKeychain::NoError) {
        qCWarning(lcIdentity) << "keyring write failed:" << owned->error();
        throw IdentityError(IdentityError::KeychainError);
    }
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    QPointer<QKeychain::DeletePasswordJob> guard(job);
    co_await run(job);
    std::unique_ptr<QKeychain::DeletePasswordJob> owned(guard.data());
    if (owned->error() != QKeychain::NoError && owned->error() != QKeychain::EntryNotFound) {
        qCWarning(lcIdentity) << "keyring removal failed:" << owned->error();
        throw IdentityError(IdentityError::KeychainError);
    }
}

} // namespace marovelle
