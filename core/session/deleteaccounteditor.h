#pragma once

#include "foundation/cancellation.h"
#include "foundation/loadstate.h"
#include "account/reauthmaterial.h"
#include "session.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace marovelle {

// The delete-account sheet's state: the retyped e-mail, the password of a password account, the last
// failure and whether a deletion runs, and what the sheet tells the user about their workspaces. One editor
// per presentation of the sheet. The deletion itself runs in the session, so it finishes even if the sheet
// goes away meanwhile (the signed-in screens are removed once it succeeds).
class DeleteAccountEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::Session* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QString typedEmail READ typedEmail WRITE setTypedEmail NOTIFY typedEmailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString errorText READ errorTextValue NOTIFY errorTextChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorTextChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(bool emailMatches READ emailMatches NOTIFY confirmationChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY confirmationChanged)
    Q_PROPERTY(marovelle::Session::LoginMethod method READ method NOTIFY sessionChanged)
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY accountChanged)
    Q_PROPERTY(QStringList ownedWorkspaces READ ownedWorkspaces NOTIFY accountChanged)

public:
    explicit DeleteAccountEditor(QObject* parent = nullptr);
    ~DeleteAccountEditor() override;

    Session* session() const { return m_session; }
    void setSession(Session* session);
    QString typedEmail() const { return m_typedEmail; }
    void setTypedEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    const std::optional<QString>& errorText() const { return m_work.error(); }
    QString errorTextValue() const { return m_work.errorText(); }
    bool hasError() const { return m_work.hasError(); }
    bool working() const { return m_work.isBusy(); }
    // The typed e-mail is the account's, trimmed and ignoring case.
    bool emailMatches() const;
    // The confirm control of the sign-in method may be used now.
    bool canConfirm() const;
    // Read once, when the session is set: the method does not change while the sheet is open.
    Session::LoginMethod method() const { return m_method; }
    QString accountEmail() const;
    // The names of the user's own workspaces, in the session's order.
    QStringList ownedWorkspaces() const;

    // Re-authenticates by the sign-in method and deletes the account: Apple through a fresh authorization,
    // Google interactively inside the deletion, a password as typed.
    Q_INVOKABLE void confirm();
    void run(ReauthMaterial reauth);

Q_SIGNALS:
    void sessionChanged();
    void typedEmailChanged();
    void passwordChanged();
    void errorTextChanged();
    void workingChanged();
    void confirmationChanged();
    void accountChanged();
    // The account is deleted: the sheet closes.
    void finished();

private:
    void continueWithApple();

    QPointer<Session> m_session;
    Session::LoginMethod m_method = Session::LoginMethod::Undetermined;
    QString m_typedEmail;
    QString m_password;
    QString m_appleNonce;
    LoadState m_work; // last: the deletion and Apple's sheet (working, errorText); its work ends first
};

} // namespace marovelle
