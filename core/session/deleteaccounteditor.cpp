/*
 * Gates and carries out the deletion of an account: the typed e-mail must match, and the login
 * method decides which proof goes along. Password and Google go straight to run(), while Apple
 * first fetches a credential and then joins the same path. m_work holds the busy state and the
 * error of both steps, and its signals are passed on as the editor's own. A deletion that succeeds
 * ends in finished(); a cancelled sign-in just returns to the form.
 */
#include "deleteaccounteditor.h"

#include "account/accountdeletionrules.h"
#include "account/accountdeletionsummary.h"
#include "foundation/errorreporting.h"
#include "identity/applesigninnonce.h"
#include "identity/googlesignin.h"

using namespace Qt::StringLiterals;

namespace marovelle {

DeleteAccountEditor::DeleteAccountEditor(QObject* parent) : QObject(parent)
{
    connect(&m_work, &LoadState::errorChanged, this, &DeleteAccountEditor::errorTextChanged);
    connect(&m_work, &LoadState::busyChanged, this, &DeleteAccountEditor::workingChanged);
    // canConfirm() depends on working(), so a change of the busy state has to refresh the
    // confirmation as well.
    connect(&m_work, &LoadState::busyChanged, this, &DeleteAccountEditor::confirmationChanged);
}

DeleteAccountEditor::~DeleteAccountEditor() = default;

void DeleteAccountEditor::setSession(Session* session)
{
    if (m_session == session)
        return;
    // Without this the former session would go on signalling changes of an account no longer
    // shown.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    // Read once per session: canConfirm() and confirm() both branch on this copy. With no session
    // it is Undetermined, which can never be confirmed.
    m_method = session ? session->loginMethod() : Session::LoginMethod::Undetermined;
    if (session) {
        // The profile feeds two things, hence its two connections: its id decides which workspaces
        // count as owned, and its e-mail is what the typed one is compared with. The workspace
        // list affects only the former.
        connect(session, &Session::profileChanged, this, &DeleteAccountEditor::accountChanged);
        connect(session, &Session::workspacesChanged, this, &DeleteAccountEditor::accountChanged);
        connect(session, &Session::profileChanged, this, &DeleteAccountEditor::confirmationChanged);
    }
    Q_EMIT sessionChanged();
    Q_EMIT accountChanged();
    Q_EMIT confirmationChanged();
}

void DeleteAccountEditor::setTypedEmail(const QString& email)
{
    if (m_typedEmail == email)
        return;
    m_typedEmail = email;
    Q_EMIT typedEmailChanged();
    Q_EMIT confirmationChanged();
}

void DeleteAccountEditor::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    Q_EMIT passwordChanged();
    Q_EMIT confirmationChanged();
}

bool DeleteAccountEditor::emailMatches() const
{
    // The conditional yields a temporary optional, which the const reference keeps alive to the
    // end of the function. It is empty without a session or a profile.
    const auto& profile = m_session ? m_session->profile() : std::nullopt;
    return AccountDeletionRules::emailMatches(m_typedEmail,
                                              profile ? std::optional<QString>(profile->email) : std::nullopt);
}

bool DeleteAccountEditor::canConfirm() const
{
    // Refusing while work is running keeps a second confirmation from starting another deletion.
    if (working() || !emailMatches())
        return false;
    switch (m_method) {
    case Session::LoginMethod::Apple:
    // Apple and Google need nothing more at this point, as their proof is obtained after the
    // confirmation; a password has to be typed beforehand.
    case Session::LoginMethod::Google: return true;
    case Session::LoginMethod::Password: return !m_password.isEmpty();
    case Session::LoginMethod::Undetermined: return false;
    }
    return false;
}

QString DeleteAccountEditor::accountEmail() const
{
    return m_session ? m_session->email() : QString();
}

QStringList DeleteAccountEditor::ownedWorkspaces() const
{
    QStringList names;
    // Ownership is judged by the user's id, so until the profile is there the list is empty.
    if (!m_session || !m_session->profile())
        return names;
    const QString me = m_session->profile()->id;
    for (const Workspace& workspace : m_session->workspaces()) {
        if (workspace.ownerId == me)
            names.append(workspace.name);
    }
    return names;
}

void DeleteAccountEditor::confirm()
{
    // Checked again here, so a call that arrives while the form is not ready does nothing.
    if (!canConfirm())
        return;
    switch (m_method) {
    case Session::LoginMethod::Apple: continueWithApple(); break;
    case Session::LoginMethod::Google: run(ReauthMaterial::withGoogle()); break;
    case Session::LoginMethod::Password: run(ReauthMaterial::withPassword(m_password)); break;
    case Session::LoginMethod::Undetermined: break;
    }
}

void DeleteAccountEditor::continueWithApple()
{
    // A fresh nonce per request: the one handed to the deletion is always the one whose hash Apple signed.
    m_appleNonce = AppleSignInNonce::random(32);
    // Only the hash goes into the Apple request; the nonce itself stays in m_appleNonce until
    // run() sends it along with the credential.
    const QString hashed = AppleSignInNonce::sha256(m_appleNonce);
    QPointer<Session> session = m_session;
    m_work.launch([this, session, hashed]() -> QCoro::Task<> {
        auto appleCall = m_work.run(
            u"DeleteAccountEditor.apple"_s,
            [session, hashed]() -> QCoro::Task<std::optional<AppleIDCredential>> {
                std::optional<AppleIDCredential> credential;
                // The failure is taken as a value and rethrown below so that it can be sorted by
                // type: a cancelled sign-in becomes an empty result, and anything else leaves the
                // lambda for m_work.run() to deal with.
                auto ask = failureOf([&]() -> QCoro::Task<> { credential = co_await session->reauthorizeWithApple(hashed); });
                const Failure failure = co_await std::move(ask);
                if (!failure)
                    co_return credential;
                try {
                    failure.rethrow();
                } catch (const AppleAuthorizationError& e) {
                    if (e.code() != AppleAuthorizationError::Canceled)
                        throw;
                }
                co_return std::nullopt; // the user's choice: nothing to say
            },
            LoadState::Busy::Quiet);
        // Two layers to check: the outer optional is empty when the call gave no result, the inner
        // one when there is no credential, as after a cancellation. The deletion goes ahead only
        // when both are filled.
        const std::optional<std::optional<AppleIDCredential>> credential = co_await std::move(appleCall);
        if (credential && *credential)
            run(ReauthMaterial::withApple(**credential, m_appleNonce));
    });
}

void DeleteAccountEditor::run(ReauthMaterial reauth)
{
    if (!m_session)
        return;
    // A new attempt starts without the message of the last one.
    m_work.clearError();
    QPointer<Session> session = m_session;
    // Copied before the launch, so typing during the request does not alter what is sent.
    const QString email = m_typedEmail; // as typed: the service gets it untrimmed
    session->launch([this, session, email, reauth]() -> QCoro::Task<> {
        auto deleteCall = m_work.run(u"DeleteAccountEditor.run"_s, [session, email, reauth]() -> QCoro::Task<bool> {
            auto attempt = failureOf([&]() -> QCoro::Task<> { co_await session->deleteAccount(email, reauth); });
            const Failure failure = co_await std::move(attempt);
            if (!failure)
                co_return true;
            try {
                // Only a cancelled Google sign-in is turned into `false`; other Google errors and
                // other kinds of failure pass through to m_work.run().
                failure.rethrow();
            } catch (const GoogleSignInError& e) {
                if (e.code() != GoogleSignInError::Canceled)
                    throw;
                // The member closed Google's sheet: reported, but nothing to show.
                ErrorReporting::report(e, u"DeleteAccountEditor.run"_s);
            }
            co_return false;
        });
        const std::optional<bool> deleted = co_await std::move(deleteCall);
        // No value means the call failed and `false` that the member cancelled; only `true`
        // announces the end.
        if (deleted && *deleted)
            Q_EMIT finished();
    });
}

} // namespace marovelle
