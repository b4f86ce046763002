#pragma once

#include "foundation/cancellation.h"
#include "foundation/worklauncher.h"
#include "workspace/workspacecontext.h"
#include "team/groupform.h"
#include "team/inviteform.h"
#include "team/memberform.h"
#include "team/workspaceteam.h"
#include "team/teamviewmodel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace marovelle {

// What a team screen (members or groups) keeps: the session's team view model, made the first time the
// screen is shown and kept while it lives, the load bound to the screen, the notice of the members screen and
// the fresh form of each sheet. The work a user starts (retry, resend, removal, deletion, the forms' changes)
// runs in the session and keeps the view model alive to its end, even when the screen is gone.
class TeamController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(marovelle::TeamViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool hasNotice READ hasNotice NOTIFY noticeChanged)
    // The notice shows the last invitation's link: "Sao chép link" is offered.
    Q_PROPERTY(bool canCopyLink READ canCopyLink NOTIFY noticeChanged)

public:
    explicit TeamController(QObject* parent = nullptr);
    ~TeamController() override;

    QObject* sessionObject() const;
    // The session as the workspace context its work runs in.
    void setSessionObject(QObject* session);
    TeamViewModel* model() const { return m_model.get(); }
    bool refreshing() const { return m_refreshing; }
    QString notice() const { return m_notice.value_or(QString()); }
    bool hasNotice() const { return m_notice.has_value(); }
    bool canCopyLink() const;

    // Shown (again): the view model once, then a load that ends with the screen.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // Pull to refresh: `refreshing` until the load has ended.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void resend(const QString& memberId);
    Q_INVOKABLE void remove(const QString& memberId);
    Q_INVOKABLE void deleteGroup(const QString& groupId);
    // The last invitation's link as plain text on the clipboard.
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void dismissNotice();
    // Owns an item the screen's rows make without an owner (their swipe actions), so that it goes with the
    // screen at the latest.
    Q_INVOKABLE void keep(QObject* item);

    // A fresh form per opening; null without a view model (or a member or group no longer listed).
    Q_INVOKABLE marovelle::InviteForm* newInviteForm();
    Q_INVOKABLE marovelle::MemberForm* newMemberForm(const QString& memberId);
    // An empty id: a new group.
    Q_INVOKABLE marovelle::GroupForm* newGroupForm(const QString& groupId);

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void refreshingChanged();
    void noticeChanged();
    // A sheet's change succeeded: its screen closes it.
    void inviteDone();
    void memberDone();
    void groupDone();

private:
    // The session's scope: a change ends even after the screen closed, holding the model it changes.
    WorkLauncher launcher() const;
    void setRefreshing(bool refreshing);
    void setNotice(std::optional<QString> text);

    QPointer<WorkspaceContext> m_session;
    std::shared_ptr<TeamViewModel> m_model;
    bool m_refreshing = false;
    std::optional<QString> m_notice;
    std::unique_ptr<CancelScope> m_scope = std::make_unique<CancelScope>();
};

} // namespace marovelle
