/*
 * Carries out an account deletion in two stages that the caller joins. The confirmation step
 * checks the typed e-mail and yields the identity user, which the caller hands to the run together
 * with the re-authentication material. The run turns that material into a credential,
 * re-authenticates, has the service delete the data, withdraws an Apple or Google grant and
 * deletes the identity user last. Errors up to the service's reply end the run, while later
 * failures of the lower layers are absorbed, since the data cannot be brought back.
 */
#include "accountdeletion.h"

#include "accountdeletionerror.h"
#include "accountdeletionrules.h"
#include "accountendpoints.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "identity/browserauthorization.h"
#include "identity/googlesignin.h"
#include "identity/identityclient.h"
#include "identity/identityerror.h"

#include <QLoggingCategory>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAccount, "marovelle.account")

namespace marovelle {

namespace {

constexpr int identityDeletionTries = 3;

std::optional<QString> utf8Text(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: storing the result as a QString is what runs it, so hasError()
    // means something only afterwards.
    const QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

IdentityUser AccountDeletion::confirm(const QString& confirmEmail, const std::optional<QString>& accountEmail) const
{
    // Without an identity client the result is the same refusal as when nobody is signed in.
    const std::optional<IdentityUser> user = m_parts.identity ? m_parts.identity->currentUser() : std::nullopt;
    if (!user)
        throw AccountDeletionError(u"Bạn chưa đăng nhập"_s);
    if (!AccountDeletionRules::emailMatches(confirmEmail, accountEmail))
        throw AccountDeletionError(u"Email xác nhận không khớp với tài khoản"_s);
    return *user;
}

// The arguments are taken by value so that they live in the coroutine's frame across every
// suspension; this object and its parts must outlive the run.
QCoro::Task<AccountDeletionSummary> AccountDeletion::run(IdentityUser user, QString confirmEmail, ReauthMaterial reauth)
{
    IdentityClient* identity = m_parts.identity;
    IdentityCredential credential;
    std::optional<QString> appleCode;
    switch (reauth.kind) {
    case ReauthMaterial::Kind::Apple: {
        const std::optional<QString> token = utf8Text(reauth.apple.identityToken);
        if (!token)
            throw AccountDeletionError(u"Apple không trả về token"_s);
        credential = IdentityCredential::apple(*token, reauth.rawNonce, std::nullopt);
        appleCode = utf8Text(reauth.apple.authorizationCode);
        // An empty or undecodable code only skips the revocation further down, whereas an
        // undecodable token has already ended the run.
        if (appleCode && appleCode->isEmpty())
            appleCode.reset();
        break;
    }
    case ReauthMaterial::Kind::Password:
        if (!user.email || user.email->isEmpty())
            throw AccountDeletionError(u"Tài khoản không có email"_s);
        credential = IdentityCredential::emailPassword(*user.email, reauth.password);
        break;
    case ReauthMaterial::Kind::Google:
        credential = co_await m_hooks.googleCredential();
        break;
    }

    bool refused = false;
    try {
        co_await identity->reauthenticate(credential);
    } catch (const IdentityError& e) {
        // Only these two codes become the refused-password text; any other identity error reaches
        // the caller unchanged.
        if (e.code() != IdentityError::WrongPassword && e.code() != IdentityError::InvalidCredential)
            throw;
        refused = true;
    }
    if (refused)
        throw AccountDeletionError(u"Xác thực không thành công, vui lòng kiểm tra lại mật khẩu"_s);

    qCInfo(lcAccount) << "deleting the account at the service";
    const AccountDeletionSummary summary = co_await accountapi::deleteAccount(*m_parts.api, confirmEmail);

    // From here on the account's data is gone: withdrawing the grants is best effort.
    if (appleCode) {
        try {
            co_await identity->revokeAppleAuthorizationCode(*appleCode);
        } catch (const Error& e) {
            ErrorReporting::report(e, u"AccountDeletion.revokeAppleToken"_s);
        }
    }
    if (reauth.kind == ReauthMaterial::Kind::Google && m_parts.google) {
        try {
            co_await m_parts.google->disconnect();
        } catch (const Error&) {
        }
    }

    std::optional<QString> lastFailure;
    std::exception_ptr lastError;
    // A co_await is not allowed inside a catch block, so the handler only stores the failure and
    // the wait follows it.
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
        qCWarning(lcAccount) << "the identity user could not be deleted; try" << attempt;
        // The pause grows with the attempt: 1 s after the first failure, 2 s after the second.
        co_await m_parts.clock->sleep(std::chrono::seconds(attempt));
    }

    // Set and cleared together with lastFailure, which is why the notice can dereference that
    // text.
    if (lastError) {
        try {
            std::rethrow_exception(lastError);
        } catch (const std::exception& e) {
            ErrorReporting::report(e, u"AccountDeletion.firebaseDelete"_s);
        }
        if (m_hooks.loginNotRemoved) {
            m_hooks.loginNotRemoved(u"Dữ liệu của bạn đã được xóa. Chưa gỡ được tài khoản đăng nhập khỏi Firebase ("_s
                                    + *lastFailure + u"); vui lòng liên hệ hỗ trợ nếu cần xóa hẳn."_s);
        }
    }
    // Also reached when the identity user remains: the summary describes the service's deletion,
    // which succeeded.
    co_return AccountDeletionSummary(summary);
}

QCoro::Task<AppleIDCredential> AccountDeletion::reauthorizeWithApple(QString hashedNonce)
{
    if (!m_parts.apple)
        throw AccountDeletionError(u"Không mở được cửa sổ đăng nhập"_s);
    AppleIDCredential credential;
    bool noBrowser = false;
    try {
        credential = co_await m_parts.apple->reauthorize(std::move(hashedNonce));
    } catch (const AuthorizationError& e) {
        // Only a missing browser gets the designed text; other authorization errors keep their
        // kind for the caller.
        if (e.kind() != AuthorizationError::Kind::BrowserUnavailable)
            throw;
        noBrowser = true;
    }
    if (noBrowser)
        throw AccountDeletionError(u"Không mở được cửa sổ đăng nhập"_s);
    co_return credential;
}

} // namespace marovelle
