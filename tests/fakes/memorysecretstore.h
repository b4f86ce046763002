#pragma once

#include "identity/identityerror.h"
#include "identity/secretstore.h"

#include <QMap>

namespace marovelle::fakes {

// The keyring of a test: a map, with switches that make it fail like a locked or missing keyring.
class MemorySecretStore final : public SecretStore {
public:
    QMap<QString, QByteArray> entries;
    bool failReads = false;
    bool failWrites = false;
    bool failRemovals = false;

    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        if (failReads)
            throw IdentityError(IdentityError::KeychainError);
        if (!entries.contains(key))
            co_return std::nullopt;
        co_return entries.value(key);
    }
    QCoro::Task<> write(QString key, QByteArray secret) override
    {
        if (failWrites)
            throw IdentityError(IdentityError::KeychainError);
        entries.insert(key, secret);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        if (failRemovals)
            throw IdentityError(IdentityError::KeychainError);
        entries.remove(key);
        co_return;
    }
};

} // namespace marovelle::fakes
