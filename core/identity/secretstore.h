#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

// Where secrets live at rest: the user's keyring. Failures throw IdentityError::KeychainError.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Absent when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QByteArray secret) = 0;
    // Removing a missing entry is no failure.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace marovelle
