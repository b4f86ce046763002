#pragma once

#include "foundation/cancellation.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace marovelle {

class Session;

// What the profile screen shows and does beyond the session's own properties: the title and avatar name
// with their fallbacks, the rename flow, the workspace refresh with its indicator, the administration links
// the member may see and the version line.
class ProfileEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::Session* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QString title READ title NOTIFY profileChanged)
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY profileChanged)
    Q_PROPERTY(QString nameDraft READ nameDraft WRITE setNameDraft NOTIFY nameDraftChanged)
    Q_PROPERTY(QString renameError READ renameErrorText NOTIFY renameErrorChanged)
    Q_PROPERTY(bool hasRenameError READ hasRenameError NOTIFY renameErrorChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool canManageMembers READ canManageMembers NOTIFY permissionsChanged)
    Q_PROPERTY(bool canManageGroups READ canManageGroups NOTIFY permissionsChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    explicit ProfileEditor(QObject* parent = nullptr);
    ~ProfileEditor() override;

    Session* session() const { return m_session; }
    void setSession(Session* session);

    // The display name, else "Tài khoản".
    QString title() const;
    // The display name, else the e-mail, else "?".
    QString avatarName() const;
    QString nameDraft() const { return m_nameDraft; }
    void setNameDraft(const QString& draft);
    const std::optional<QString>& renameError() const { return m_renaming.error(); }
    QString renameErrorText() const { return m_renaming.errorText(); }
    bool hasRenameError() const { return m_renaming.hasError(); }
    bool refreshing() const { return m_refresh.isBusy(); }
    bool canManageMembers() const;
    bool canManageGroups() const;
    QString versionLine() const;

    // The draft starts from the current display name.
    Q_INVOKABLE void startRename();
    // Hands the draft as typed to the session, which checks and normalises it. The rename runs to its end
    // even when the screen goes away; a failure lands in renameError.
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void dismissRenameError();
    // The screen is shown: a workspace refresh at most every 5 s, cancelled when it goes away.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // Pull to refresh: always asks; `refreshing` holds until the answer is in.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void sessionChanged();
    void profileChanged();
    void nameDraftChanged();
    void renameErrorChanged();
    void refreshingChanged();
    void permissionsChanged();

private:

    QPointer<Session> m_session;
    QString m_nameDraft;
    std::unique_ptr<CancelScope> m_appearance;
    LoadState m_renaming; // the rename's failure (renameError)
    LoadState m_refresh;  // last: busy is refreshing; its work ends first
};

} // namespace marovelle
