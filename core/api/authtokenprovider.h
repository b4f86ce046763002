#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

// The source of the sign-in ID token sent with every request. No token means nobody is signed in.
class AuthTokenProvider {
public:
    virtual ~AuthTokenProvider() = default;
    virtual QCoro::Task<std::optional<QString>> idToken() = 0;
    // A provider that cannot refresh on demand answers as idToken() does.
    virtual QCoro::Task<std::optional<QString>> idToken(bool forceRefresh)
    {
        Q_UNUSED(forceRefresh);
        co_return co_await idToken();
    }
};

} // namespace marovelle
