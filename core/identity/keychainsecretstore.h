#pragma once

#include "secretstore.h"

namespace marovelle {

// Secrets in the user's keyring (Secret Service, KWallet) through QtKeychain. There is deliberately no
// fallback to a plain file: without a keyring nothing is remembered and the user signs in again next time.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Marovelle")) : m_service(std::move(service)) {}

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace marovelle
