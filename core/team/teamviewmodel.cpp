#include "teamviewmodel.h"

#include "foundation/error.h"
#include "foundation/errorreporting.h"
#include "foundation/taskgroup.h"
#include "teamrules.h"
#include "teamservice.h"

using namespace Qt::StringLiterals;

namespace marovelle {

TeamViewModel::TeamViewModel(std::shared_ptr<TeamService> service, QString workspaceId,
                             std::optional<QString> ownerId, OnChanged onChanged, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_workspaceId(std::move(workspaceId)),
      m_ownerId(std::move(ownerId)), m_onChanged(std::move(onChanged)), m_memberModel(m_ownerId)
{
}

TeamViewModel::~TeamViewModel() = default;

int TeamViewModel::memberCount(const TeamGroup& group) const
{
    int count = 0;
    for (const TeamMember& member : m_members) {
        if (member.groupIds.contains(group.id))
            ++count;
    }
    return count;
}

std::optional<CustomerLabel> TeamViewModel::label(const QString& id) const
{
    for (const CustomerLabel& label : m_labels) {
        if (label.id == id)
            return label;
    }
    return std::nullopt;
}

QString TeamViewModel::permissionName(const QString& slug) const
{
    for (const PermissionSection& section : m_catalog) {
        for (const PermissionDef& entry : section.items) {
            if (entry.slug == slug)
                return entry.name;
        }
    }
    return slug;
}

QString TeamViewModel::scopeText(const DataScope& scope) const
{
    if (scope.allCustomers)
        return u"Tất cả khách hàng"_s;
    QStringList names;
    for (const QString& id : scope.labelIds) {
        if (const std::optional<CustomerLabel> found = label(id))
            names.append(found->name);
    }
    if (names.isEmpty())
        return u"Khách chưa có nhãn"_s;
    return u"Khách chưa có nhãn + "_s + names.join(u", "_s);
}

std::optional<TeamMember> TeamViewModel::member(const QString& id) const
{
    for (const TeamMember& member : m_members) {
        if (member.id == id)
            return member;
    }
    return std::nullopt;
}

std::optional<TeamGroup> TeamViewModel::group(const QString& id) const
{
    for (const TeamGroup& group : m_groups) {
        if (group.id == id)
            return group;
    }
    return std::nullopt;
}

QCoro::Task<> TeamViewModel::load()
{
    setLoading(m_members.isEmpty() && m_groups.isEmpty());
    const QString workspace = m_workspaceId;
    const std::shared_ptr<TeamService> service = m_service;
    std::optional<QList<TeamGroup>> groups;
    std::exception_ptr groupsFailure;
    try {
        // Only a members failure cancels its sibling; the groups failure waits for the members reply.
        TaskGroup requests(TaskGroup::Policy::FirstFailureCancels);
        requests.add([this, service, workspace]() -> QCoro::Task<> {
            QList<TeamMember> members = co_await service->teamMembers(workspace);
            setMembers(std::move(members));
        });
        requests.add([service, workspace, &groups, &groupsFailure]() -> QCoro::Task<> {
            try {
                groups = co_await service->teamGroups(workspace);
            } catch (const CancelledError&) {
                throw;
            } catch (...) {
                groupsFailure = std::current_exception();
            }
        });
        co_await requests.wait();
        if (groupsFailure)
            std::rethrow_exception(groupsFailure);
    } catch (const CancelledError&) {
        setLoading(false);
        co_return;
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"TeamViewModel.load"_s);
        setErrorMessage(describeException(e));
        setLoading(false);
        co_return;
    }
    if (groups)
        setGroups(std::move(*groups));
    setErrorMessage(std::nullopt);

    if (m_catalog.isEmpty()) {
        try {
            const QList<PermissionDef> catalog = co_await service->permissionCatalog(workspace);
            setCatalog(PermissionSection::sections(catalog));
        } catch (const CancelledError&) {
            setLoading(false);
            co_return;
        } catch (const std::exception&) {
        }
    }
    if (m_labels.isEmpty()) {
        try {
            QList<CustomerLabel> labels = co_await service->labels(workspace);
            setLabels(std::move(labels));
        } catch (const CancelledError&) {
            setLoading(false);
            co_return;
        } catch (const std::exception&) {
        }
    }
    setLoading(false);
}

QCoro::Task<bool> TeamViewModel::attempt(std::function<QCoro::Task<>()> call)
{
    try {
        co_await call();
        co_return true;
    } catch (const CancelledError&) {
        // The work's owner went away: nothing to show.
    } catch (const std::exception& e) {
        setErrorMessage(describeException(e));
    }
    co_return false;
}

QCoro::Task<> TeamViewModel::changed()
{
    if (!m_onChanged)
        co_return;
    try {
        co_await m_onChanged();
    } catch (const CancelledError&) {
    } catch (const std::exception&) {
    }
}

QCoro::Task<bool> TeamViewModel::invite(QString email, QStringList groupIds)
{
    const QString normalized = teamrules::normalizedEmail(email);
    if (!teamrules::validEmail(normalized)) {
        setErrorMessage(u"Email không hợp lệ"_s);
        co_return false;
    }
    std::optional<InviteResult> result;
    std::function<QCoro::Task<>()> call = [this, normalized, groupIds, &result]() -> QCoro::Task<> {
        result = co_await m_service->inviteMember(m_workspaceId, normalized, groupIds);
    };
    const bool sent = co_await attempt(std::move(call));
    if (!sent)
        co_return false;
    setLastInviteUrl(result->inviteUrl);
    co_await load();
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::resendInvite(TeamMember member)
{
    std::function<QCoro::Task<>()> call = [this, id = member.id]() -> QCoro::Task<> {
        co_await m_service->resendInvite(m_workspaceId, id);
    };
    co_return co_await attempt(std::move(call));
}

QCoro::Task<bool> TeamViewModel::updateMember(TeamMember member, QStringList groupIds, QStringList permissions,
                                              DataScope dataScope)
{
    std::function<QCoro::Task<>()> call = [this, id = member.id, groupIds, permissions, dataScope]() -> QCoro::Task<> {
        co_await m_service->updateMember(m_workspaceId, id, groupIds, permissions, dataScope);
    };
    const bool sent = co_await attempt(std::move(call));
    if (!sent)
        co_return false;
    co_await load();
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::remove(TeamMember member)
{
    if (isOwner(member)) {
        setErrorMessage(u"Không thể xóa chủ workspace"_s);
        co_return false;
    }
    std::function<QCoro::Task<>()> call = [this, id = member.id]() -> QCoro::Task<> {
        co_await m_service->removeMember(m_workspaceId, id);
    };
    const bool sent = co_await attempt(std::move(call));
    if (!sent)
        co_return false;
    QList<TeamMember> rest = m_members;
    rest.removeIf([&member](const TeamMember& m) { return m.id == member.id; });
    setMembers(std::move(rest));
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::saveGroup(std::optional<QString> id, QString name, QStringList permissions,
                                           DataScope dataScope)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setErrorMessage(u"Vui lòng nhập tên nhóm"_s);
        co_return false;
    }
    std::function<QCoro::Task<>()> call = [this, id, trimmed, permissions, dataScope]() -> QCoro::Task<> {
        co_await m_service->saveGroup(m_workspaceId, id, trimmed, permissions, dataScope);
    };
    const bool sent = co_await attempt(std::move(call));
    if (!sent)
        co_return false;
    co_await load();
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::deleteGroup(TeamGroup group)
{
    if (group.isSystem) {
        setErrorMessage(u"Không thể xóa nhóm Quản trị mặc định"_s);
        co_return false;
    }
    std::function<QCoro::Task<>()> call = [this, id = group.id]() -> QCoro::Task<> {
        co_await m_service->deleteGroup(m_workspaceId, id);
    };
    const bool sent = co_await attempt(std::move(call));
    if (!sent)
        co_return false;
    QList<TeamGroup> rest = m_groups;
    rest.removeIf([&group](const TeamGroup& g) { return g.id == group.id; });
    setGroups(std::move(rest));
    co_await load();
    co_await changed();
    co_return true;
}

QVariantList TeamViewModel::groupOptions() const
{
    QVariantList out;
    for (const TeamGroup& group : m_groups)
        out.append(QVariantMap{{u"id"_s, group.id}, {u"name"_s, group.name}, {u"isSystem"_s, group.isSystem}});
    return out;
}

QVariantList TeamViewModel::labelOptions() const
{
    QVariantList out;
    for (const CustomerLabel& label : m_labels)
        out.append(QVariantMap{{u"id"_s, label.id}, {u"name"_s, label.name}});
    return out;
}

QVariantList TeamViewModel::catalogOptions() const
{
    QVariantList out;
    for (const PermissionSection& section : m_catalog) {
        QVariantList items;
        for (const PermissionDef& entry : section.items)
            items.append(QVariantMap{{u"slug"_s, entry.slug}, {u"name"_s, entry.name}});
        out.append(QVariantMap{{u"group"_s, section.group}, {u"items"_s, items}});
    }
    return out;
}

void TeamViewModel::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

void TeamViewModel::setMembers(QList<TeamMember> members)
{
    if (m_members == members)
        return;
    m_members = std::move(members);
    m_memberModel.setRows(m_members);
    updateGroupRows();
    Q_EMIT membersChanged();
}

void TeamViewModel::setGroups(QList<TeamGroup> groups)
{
    if (m_groups == groups)
        return;
    m_groups = std::move(groups);
    updateGroupRows();
    Q_EMIT groupsChanged();
}

void TeamViewModel::setLabels(QList<CustomerLabel> labels)
{
    if (m_labels == labels)
        return;
    m_labels = std::move(labels);
    updateGroupRows();
    Q_EMIT labelsChanged();
}

void TeamViewModel::setCatalog(QList<PermissionSection> catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = std::move(catalog);
    Q_EMIT catalogChanged();
}

void TeamViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void TeamViewModel::setLastInviteUrl(std::optional<QString> url)
{
    if (m_lastInviteUrl == url)
        return;
    m_lastInviteUrl = std::move(url);
    Q_EMIT lastInviteUrlChanged();
}

void TeamViewModel::updateGroupRows()
{
    QList<TeamGroupRow> rows;
    rows.reserve(m_groups.size());
    for (const TeamGroup& group : m_groups)
        rows.append(TeamGroupRow{group, memberCount(group), scopeText(group.dataScope)});
    m_groupModel.setRows(rows);
}

} // namespace marovelle
