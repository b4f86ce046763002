#pragma once

#include "api/authtokenprovider.h"

namespace marovelle {

class IdentityClient;

// The bearer token of every request: the signed-in user's ID token from the identity client. Without an
// identity client (no configuration) or without a user there is no token. Refusals that mean the session is
// over become APIError 401 "Phiên đăng nhập đã hết hạn"; every other failure APIError 0 "Không kết nối được
// máy chủ". Keeps no state of its own.
class FirebaseTokenProvider final : public AuthTokenProvider {
public:
    explicit FirebaseTokenProvider(IdentityClient* identity) : m_identity(identity) {}

    QCoro::Task<std::optional<QString>> idToken() override;
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override;

private:
    IdentityClient* m_identity;
};

} // namespace marovelle
