#include "deleteaccounteditor.h"

#include "account/accountdeletionrules.h"
#include "account/accountdeletionsummary.h"
#include "foundation/errorreporting.h"
#include "identity/applesigninnonce.h"
#include "identity/googlesignin.h"

using namespace Qt::StringLiterals;

namespace marovelle {

DeleteAccountEditor::DeleteAccountEditor(QObject* parent) : QObject(parent) {}

DeleteAccountEditor::~DeleteAccountEditor() = default;

void DeleteAccountEditor::setSession(Session* session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    m_method = session ? session->loginMethod() : Session::LoginMethod::Undetermined;
    if (session) {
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
    const auto& profile = m_session ? m_session->profile() : std::nullopt;
    return AccountDeletionRules::emailMatches(m_typedEmail,
                                              profile ? std::optional<QString>(profile->email) : std::nullopt);
}

bool DeleteAccountEditor::canConfirm() const
{
    if (m_working || !emailMatches())
        return false;
    switch (m_method) {
    case Session::LoginMethod::Apple:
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
    const QString hashed = AppleSignInNonce::sha256(m_appleNonce);
    QPointer<DeleteAccountEditor> self(this);
    QPointer<Session> session = m_session;
    m_scope.launch([self, session, hashed]() -> QCoro::Task<> {
        AppleIDCredential credential;
        std::optional<QString> failure;
        try {
            credential = co_await session->reauthorizeWithApple(hashed);
        } catch (const AppleAuthorizationError& e) {
            if (e.code() == AppleAuthorizationError::Canceled)
                co_return; // the user's choice: nothing to say
            failure = e.message();
        } catch (const Error& e) {
            failure = e.message();
        }
        if (!self)
            co_return;
        if (failure) {
            self->setErrorText(failure);
            co_return;
        }
        self->run(ReauthMaterial::withApple(credential, self->m_appleNonce));
    });
}

void DeleteAccountEditor::run(ReauthMaterial reauth)
{
    if (!m_session)
        return;
    setErrorText(std::nullopt);
    setWorking(true);
    QPointer<DeleteAccountEditor> self(this);
    QPointer<Session> session = m_session;
    const QString email = m_typedEmail; // as typed: the service gets it untrimmed
    session->launch([self, session, email, reauth]() -> QCoro::Task<> {
        bool failed = false;
        std::optional<QString> shown;
        try {
            co_await session->deleteAccount(email, reauth);
        } catch (const GoogleSignInError& e) {
            ErrorReporting::report(e, u"DeleteAccountSheet.run"_s);
            failed = true;
            if (e.code() != GoogleSignInError::Canceled)
                shown = e.message();
        } catch (const Error& e) {
            ErrorReporting::report(e, u"DeleteAccountSheet.run"_s);
            failed = true;
            shown = e.message();
        }
        if (!self)
            co_return;
        if (!failed)
            Q_EMIT self->finished();
        else if (shown)
            self->setErrorText(shown);
        self->setWorking(false);
    });
}

void DeleteAccountEditor::setErrorText(std::optional<QString> text)
{
    if (m_errorText == text)
        return;
    m_errorText = std::move(text);
    Q_EMIT errorTextChanged();
}

void DeleteAccountEditor::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT workingChanged();
    Q_EMIT confirmationChanged();
}

} // namespace marovelle
