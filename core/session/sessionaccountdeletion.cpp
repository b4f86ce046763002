// Deleting the signed-in user's account: confirmation, re-authentication, the service's deletion, the
// withdrawal of the Apple or Google grant and the deletion of the identity-service user.

#include "session.h"

#include "account/accountdeletionrules.h"
#include "account/accountendpoints.h"
#include "account/accountdeletionsummary.h"
#include "api/apiclient.h"
#include "filelistcache.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "identity/browserauthorization.h"
#include "identity/googlesignin.h"
#include "identity/identityclient.h"
#include "identity/identityerror.h"
#include "sessionerror.h"
#include "sessionlogging.h"

#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace marovelle {

namespace {

constexpr int identityDeletionTries = 3;

std::optional<QString> utf8Text(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QCoro::Task<AccountDeletionSummary> Session::deleteAccount(QString confirmEmail, ReauthMaterial reauth)
{
    IdentityClient* identity = m_services.identity;
    const std::optional<IdentityUser> user = identity ? identity->currentUser() : std::nullopt;
    if (!user)
        throw SessionError(u"Bạn chưa đăng nhập"_s);
    const std::optional<QString> accountEmail = m_profile ? std::optional<QString>(m_profile->email) : std::nullopt;
    if (!AccountDeletionRules::emailMatches(confirmEmail, accountEmail))
        throw SessionError(u"Email xác nhận không khớp với tài khoản"_s);

    setBusy(true);
    // Every way out, a thrown error included, clears the flag; the session may be gone by then.
    const auto notBusy = qScopeGuard([self = QPointer<Session>(this)] {
        if (self)
            self->setBusy(false);
    });

    IdentityCredential credential;
    std::optional<QString> appleCode;
    switch (reauth.kind) {
    case ReauthMaterial::Kind::Apple: {
        const std::optional<QString> token = utf8Text(reauth.apple.identityToken);
        if (!token)
            throw SessionError(u"Apple không trả về token"_s);
        credential = IdentityCredential::apple(*token, reauth.rawNonce, std::nullopt);
        appleCode = utf8Text(reauth.apple.authorizationCode);
        if (appleCode && appleCode->isEmpty())
            appleCode.reset();
        break;
    }
    case ReauthMaterial::Kind::Password:
        if (!user->email || user->email->isEmpty())
            throw SessionError(u"Tài khoản không có email"_s);
        credential = IdentityCredential::emailPassword(*user->email, reauth.password);
        break;
    case ReauthMaterial::Kind::Google:
        credential = co_await googleCredential();
        break;
    }

    bool refused = false;
    try {
        co_await identity->reauthenticate(credential);
    } catch (const IdentityError& e) {
        if (e.code() != IdentityError::WrongPassword && e.code() != IdentityError::InvalidCredential)
            throw;
        refused = true;
    }
    if (refused)
        throw SessionError(u"Xác thực không thành công, vui lòng kiểm tra lại mật khẩu"_s);

    qCInfo(lcSession) << "deleting the account at the service";
    const AccountDeletionSummary summary = co_await accountapi::deleteAccount(*m_api, confirmEmail);

    // From here on the account's data is gone: withdrawing the grants is best effort.
    if (appleCode) {
        try {
            co_await identity->revokeAppleAuthorizationCode(*appleCode);
        } catch (const Error& e) {
            ErrorReporting::report(e, u"Session.deleteAccount.revokeAppleToken"_s);
        }
    }
    if (reauth.kind == ReauthMaterial::Kind::Google && m_services.google) {
        try {
            co_await m_services.google->disconnect();
        } catch (const Error&) {
        }
    }

    std::optional<QString> lastFailure;
    std::exception_ptr lastError;
    for (int attempt = 1; attempt <= identityDeletionTries; ++attempt) {
        bool deleted = false;
        try {
            co_await identity->deleteUser();
            deleted = true;
        } catch (const Error& e) {
            lastFailure = e.message();
            lastError = std::current_exception();
        }
        if (deleted) {
            lastFailure.reset();
            lastError = nullptr;
            break;
        }
        qCWarning(lcSession) << "the identity user could not be deleted; try" << attempt;
        co_await m_services.clock->sleep(std::chrono::seconds(attempt));
    }

    if (lastError) {
        try {
            std::rethrow_exception(lastError);
        } catch (const std::exception& e) {
            ErrorReporting::report(e, u"Session.deleteAccount.firebaseDelete"_s);
        }
        setNotice(u"Dữ liệu của bạn đã được xóa. Chưa gỡ được tài khoản đăng nhập khỏi Firebase ("_s + *lastFailure
                  + u"); vui lòng liên hệ hỗ trợ nếu cần xóa hẳn."_s);
        signOut();
    }
    // Without that sign-out, the identity client reports the deleted user as signed out, and the listener
    // takes the app back to the sign-in screen.
    m_services.cache->removeAll();
    co_return AccountDeletionSummary(summary);
}

QCoro::Task<AppleIDCredential> Session::reauthorizeWithApple(QString hashedNonce)
{
    if (!m_services.apple)
        throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
    AppleIDCredential credential;
    bool noBrowser = false;
    try {
        credential = co_await m_services.apple->reauthorize(std::move(hashedNonce));
    } catch (const AuthorizationError& e) {
        if (e.kind() != AuthorizationError::Kind::BrowserUnavailable)
            throw;
        noBrowser = true;
    }
    if (noBrowser)
        throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
    co_return credential;
}

} // namespace marovelle
