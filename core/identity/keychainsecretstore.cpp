#include "keychainsecretstore.h"

#include "foundation/cancellation.h"
#include "identityerror.h"
#include "identitylogging.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace marovelle {

namespace {

// Runs one keychain job to its end; the caller owns the job afterwards. A cancelled wait leaves the job to
// finish on its own (it deletes itself then).
// QtKeychain still reads the job after it emits finished(), so the caller must not run from inside that
// signal (it deletes the job once it has the result): the wait resumes from the event loop instead.
QCoro::Task<> run(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard(job);
    auto finished = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    Suspension wait(
        [guard, finished, connection](Suspension::Completion done) {
            *connection = QObject::connect(guard.data(), &QKeychain::Job::finished, guard.data(), [finished, done] {
                *finished = true;
                QTimer::singleShot(0, QCoreApplication::instance(), done);
            });
            guard->start();
        },
        [guard, finished, connection] {
            if (!guard)
                return;
            QObject::disconnect(*connection); // only ours: the keyring library listens too
            // Finished but not yet handed over: nobody will take it any more.
            if (*finished)
                guard->deleteLater();
            else
                guard->setAutoDelete(true);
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
