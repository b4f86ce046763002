/*
 * Asks the identity client for a token and sorts its failures into the two APIError values that
 * callers tell apart. The one-argument overload does the work; the other calls it without forcing
 * a refresh.
 */
#include "firebasetokenprovider.h"

#include "foundation/cancelledorfailed.h"

#include "api/apierror.h"
#include "identityclient.h"
#include "identityerror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<std::optional<QString>> FirebaseTokenProvider::idToken()
{
    co_return co_await idToken(false);
}

QCoro::Task<std::optional<QString>> FirebaseTokenProvider::idToken(bool forceRefresh)
{
    if (!m_identity || !m_identity->currentUser())
        co_return std::nullopt;
    std::optional<int> identityCode;
    bool otherFailure = false;
    QString token;
    try {
        token = co_await m_identity->idToken(forceRefresh);
    } catch (const IdentityError& e) {
        identityCode = e.code();
    } catch (const std::exception&) {
        // Must run before the flag is set, or a cancelled request would be reported as a
        // connection failure.
        rethrowIfCancelled();
        otherFailure = true;
    }
    if (identityCode) {
        switch (*identityCode) {
        case IdentityError::UserTokenExpired:
        case IdentityError::InvalidUserToken:
        case IdentityError::UserNotFound:
        case IdentityError::UserDisabled: throw APIError(401, u"Phiên đăng nhập đã hết hạn"_s);
        default: break;
        }
        // Other identity errors, NetworkError for example, do not prove the session is over, so
        // they give 0 rather than 401.
        otherFailure = true;
    }
    if (otherFailure)
        throw APIError(0, u"Không kết nối được máy chủ"_s);
    co_return token;
}

} // namespace marovelle
