#pragma once

#include "customers/customerlabel.h"
#include "foundation/loadstate.h"
#include "permissiondef.h"
#include "teamgrouplistmodel.h"
#include "teammember.h"
#include "teammemberlistmodel.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

class TeamService;

// The state behind every team screen of one workspace: its members and pending invitations, its permission
// groups, its customer labels and the permission catalog, one error text and the link of the last
// invitation; and every team change with its guards. Made for one workspace (its id and owner) and kept by
// the screen that asked for it; the sheets of that screen work on the same instance. Nothing throws: a load
// fails into `errorMessage`, a change into `errorMessage` and a false result; each failure is reported once.
// After each successful change but a resent invitation it awaits `onChanged`, through which the session
// recomputes the signed-in member's own permissions.
//
// Whoever runs its coroutines keeps it alive until they end (the screens hold it in a shared pointer that
// their launched work copies).
class TeamViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::TeamMemberListModel* members READ membersModel CONSTANT)
    Q_PROPERTY(marovelle::TeamGroupListModel* groups READ groupsModel CONSTANT)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY membersChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    // The groups (each a TeamGroup), in the service's order: the group switches of the sheets.
    Q_PROPERTY(QVariantList groupOptions READ groupOptions NOTIFY groupsChanged)
    // The customer labels, each a CustomerLabel.
    Q_PROPERTY(QVariantList labels READ labelOptions NOTIFY labelsChanged)
    // The catalog by section, each a PermissionSection.
    Q_PROPERTY(QVariantList catalog READ catalogOptions NOTIFY catalogChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString lastInviteUrl READ lastInviteUrlText NOTIFY lastInviteUrlChanged)
    Q_PROPERTY(bool hasInviteUrl READ hasInviteUrl NOTIFY lastInviteUrlChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId CONSTANT)

public:
    using OnChanged = std::function<QCoro::Task<>()>;

    TeamViewModel(std::shared_ptr<TeamService> service, QString workspaceId, std::optional<QString> ownerId,
                  OnChanged onChanged, QObject* parent = nullptr);
    ~TeamViewModel() override;

    const QList<TeamMember>& members() const { return m_members; }
    const QList<TeamGroup>& groups() const { return m_groups; }
    const QList<CustomerLabel>& labels() const { return m_labels; }
    const QList<PermissionSection>& catalog() const { return m_catalog; }
    bool isLoading() const { return m_load.isBusy(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    const std::optional<QString>& lastInviteUrl() const { return m_lastInviteUrl; }
    const QString& workspaceId() const { return m_workspaceId; }
    const std::optional<QString>& ownerId() const { return m_ownerId; }

    void setErrorMessage(std::optional<QString> text) { m_load.setError(std::move(text)); }
    Q_INVOKABLE void clearError() { m_load.clearError(); }

    bool isOwner(const TeamMember& member) const { return m_memberModel.isOwner(member); }
    // Members and pending invitations whose group ids hold the group's id.
    int memberCount(const TeamGroup& group) const;
    std::optional<CustomerLabel> label(const QString& id) const;
    // The catalog name of the slug; the slug itself when the catalog does not list it.
    Q_INVOKABLE QString permissionName(const QString& slug) const;
    // "Tất cả khách hàng", "Khách chưa có nhãn" or "Khách chưa có nhãn + A, B" (the known labels, in the
    // scope's order); the customer ids play no part.
    QString scopeText(const DataScope& scope) const;
    std::optional<TeamMember> member(const QString& id) const;
    std::optional<TeamGroup> group(const QString& id) const;

    // Members and groups side by side; then, while still empty, the catalog and the labels (their failures
    // are dropped, so the next load asks again). A members failure cancels the groups request and keeps
    // both lists; a groups failure keeps the fresh members. Failures are reported under "TeamViewModel.load".
    QCoro::Task<> load();
    QCoro::Task<bool> invite(QString email, QStringList groupIds);
    QCoro::Task<bool> resendInvite(TeamMember member);
    QCoro::Task<bool> updateMember(TeamMember member, QStringList groupIds, QStringList permissions,
                                   DataScope dataScope);
    QCoro::Task<bool> remove(TeamMember member);
    QCoro::Task<bool> saveGroup(std::optional<QString> id, QString name, QStringList permissions,
                                DataScope dataScope);
    QCoro::Task<bool> deleteGroup(TeamGroup group);

    // For QML.
    TeamMemberListModel* membersModel() { return &m_memberModel; }
    TeamGroupListModel* groupsModel() { return &m_groupModel; }
    int memberCount() const { return int(m_members.size()); }
    int groupCount() const { return int(m_groups.size()); }
    QVariantList groupOptions() const;
    QVariantList labelOptions() const;
    QVariantList catalogOptions() const;
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    QString lastInviteUrlText() const { return m_lastInviteUrl.value_or(QString()); }
    bool hasInviteUrl() const { return m_lastInviteUrl.has_value(); }

Q_SIGNALS:
    void membersChanged();
    void groupsChanged();
    void labelsChanged();
    void catalogChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void lastInviteUrlChanged();

private:
    QCoro::Task<> changed();

    void setMembers(QList<TeamMember> members);
    void setGroups(QList<TeamGroup> groups);
    void setLabels(QList<CustomerLabel> labels);
    void setCatalog(QList<PermissionSection> catalog);
    void setLastInviteUrl(std::optional<QString> url);
    void updateGroupRows();

    std::shared_ptr<TeamService> m_service;
    QString m_workspaceId;
    std::optional<QString> m_ownerId;
    OnChanged m_onChanged;

    QList<TeamMember> m_members;
    QList<TeamGroup> m_groups;
    QList<CustomerLabel> m_labels;
    QList<PermissionSection> m_catalog;
    std::optional<QString> m_lastInviteUrl;
    TeamMemberListModel m_memberModel;
    TeamGroupListModel m_groupModel;
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
