/*
 * Reads and changes one workspace's team through TeamService and keeps the lists that the screens
 * and both row models show. Requests run through m_load, the one source of the busy state and the
 * error text; an empty or false answer from it ends the step early. Replies enter through the
 * setters, which ignore equal values, rebuild the group rows where these depend on the new data
 * and signal last. Apart from a resent invitation, a change sends its request, then updates or
 * reloads the lists, then awaits changed().
 */
#include "teamviewmodel.h"

#include "foundation/taskgroup.h"
#include "teamrules.h"
#include "teamservice.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// m_memberModel takes the owner id from m_ownerId, because the parameter has been moved from by
// then. This relies on m_ownerId being declared before m_memberModel in the class.
TeamViewModel::TeamViewModel(std::shared_ptr<TeamService> service, QString workspaceId,
                             std::optional<QString> ownerId, OnChanged onChanged, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_workspaceId(std::move(workspaceId)),
      m_ownerId(std::move(ownerId)), m_onChanged(std::move(onChanged)), m_memberModel(m_ownerId)
{
    connect(&m_load, &LoadState::busyChanged, this, &TeamViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &TeamViewModel::errorMessageChanged);
}

TeamViewModel::~TeamViewModel() = default;

int TeamViewModel::memberCount(const TeamGroup& group) const
{
    int count = 0;
    // A member counts once even when its groupIds repeat the id.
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
    // The sections are searched in order and the first entry with the slug wins.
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
    // Ids without a known label are skipped: with a = "VIP", b = "Mới" and x unknown, the ids a,
    // x, b give "Khách chưa có nhãn + VIP, Mới". When none is known, as before the labels have
    // loaded, only the unlabelled text remains.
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
    const QString workspace = m_workspaceId;
    const std::shared_ptr<TeamService> service = m_service;
    // Shown is used only while there is nothing on screen yet; a reload over existing rows is
    // Quiet. The hold is a local of this coroutine, so it spans both runs below, not just the
    // first.
    LoadState::BusyHold busy =
        m_load.holdBusy(m_members.isEmpty() && m_groups.isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);
    struct Lists {
        std::optional<QList<TeamMember>> members;
        std::optional<QList<TeamGroup>> groups;
    };
    // The replies are kept outside the run's own result, so members that arrived are still at hand
    // when the run fails because of the groups.
    const auto lists = std::make_shared<Lists>();
    auto loadCall2 = m_load.run(
        u"TeamViewModel.load"_s,
        [service, workspace, lists]() -> QCoro::Task<> {
            // Declared before the task group, and so destroyed after it, because the groups
            // request writes to it by reference.
            Failure groupsFailure;
            // Only a members failure cancels its sibling; the groups failure waits for the members reply.
            TaskGroup requests(TaskGroup::Policy::FirstFailureCancels);
            requests.add([service, workspace, lists]() -> QCoro::Task<> {
                lists->members = co_await service->teamMembers(workspace);
            });
            requests.add([service, workspace, lists, &groupsFailure]() -> QCoro::Task<> {
                // failureOf turns a thrown error into a value. The task group then sees this
                // request end normally and does not cancel the members request.
                auto failureOfCall = failureOf([service, workspace, lists]() -> QCoro::Task<> {
                    lists->groups = co_await service->teamGroups(workspace);
                });
                groupsFailure = co_await std::move(failureOfCall);
            });
            co_await requests.wait();
            // Rethrown only after both requests have ended, so that m_load reports it as the
            // failure of this load.
            if (groupsFailure)
                groupsFailure.rethrow();
        },
        LoadState::Busy::Quiet);
    const bool loaded = co_await std::move(loadCall2);
    // Fresh members stay even when the groups failed.
    if (lists->members)
        setMembers(std::move(*lists->members));
    // The groups already held stay as they are, and neither the catalog nor the labels are asked
    // for.
    if (!loaded)
        co_return;
    if (lists->groups)
        setGroups(std::move(*lists->groups));
    // Reached only with both lists in, so an error left by an earlier load or change goes away
    // too.
    m_load.clearError();

    // Asked for while still empty; their failures are dropped, so the next load asks again.
    struct Extras {
        std::optional<QList<PermissionDef>> catalog;
        std::optional<QList<CustomerLabel>> labels;
    };
    // What is needed is decided once, when the run starts. A catalog or label list that came back
    // empty counts as missing and is asked for again by the next load.
    auto loadCall = m_load.run(
        u"TeamViewModel.load"_s,
        [service, workspace, needCatalog = m_catalog.isEmpty(),
         needLabels = m_labels.isEmpty()]() -> QCoro::Task<Extras> {
            Extras extras;
            if (needCatalog) {
                auto catalogCall = optionally([service, workspace] { return service->permissionCatalog(workspace); });
                extras.catalog = co_await std::move(catalogCall);
            }
            if (needLabels) {
                auto labelsCall = optionally([service, workspace] { return service->labels(workspace); });
                extras.labels = co_await std::move(labelsCall);
            }
            co_return extras;
        },
        LoadState::Busy::Quiet);
    const std::optional<Extras> extras = co_await std::move(loadCall);
    // Two levels can be empty: the outer one when the run gave no result, the inner one when the
    // list was not needed or its request failed. Either way the current list stays.
    if (extras && extras->catalog)
        setCatalog(PermissionSection::sections(*extras->catalog));
    if (extras && extras->labels)
        setLabels(std::move(*extras->labels));
}

QCoro::Task<> TeamViewModel::changed()
{
    // Calling an empty std::function would throw, so a view model made without a callback skips
    // this step.
    if (!m_onChanged)
        co_return;
    auto changedCall = m_load.run(
        u"TeamViewModel.changed"_s, [onChanged = m_onChanged] { return optionally(onChanged); },
        LoadState::Busy::Quiet);
    // The session's own recomputation: its failure is the session's to show, not this screen's.
    co_await std::move(changedCall);
}

QCoro::Task<bool> TeamViewModel::invite(QString email, QStringList groupIds)
{
    // The address is normalized before the check, so the text that is checked is exactly the text
    // that is sent.
    const QString normalized = teamrules::normalizedEmail(email);
    if (!teamrules::validEmail(normalized)) {
        m_load.setError(u"Email không hợp lệ"_s);
        co_return false;
    }
    auto inviteCall = m_load.run(
        u"TeamViewModel.invite"_s,
        [service = m_service, workspace = m_workspaceId, normalized, groupIds] {
            return service->inviteMember(workspace, normalized, groupIds);
        },
        LoadState::Busy::Quiet);
    const std::optional<InviteResult> result = co_await std::move(inviteCall);
    if (!result)
        co_return false;
    // Set before the reload, so the link is there even if the reload fails. An answer without a
    // link clears that of the previous invitation.
    setLastInviteUrl(result->inviteUrl);
    co_await load();
    co_await changed();
    // True means the invitation was sent; a failed reload shows only in the error text. The other
    // changes that reload answer the same way.
    co_return true;
}

QCoro::Task<bool> TeamViewModel::resendInvite(TeamMember member)
{
    // Nothing in the lists depends on this request, so there is neither a reload nor a call to
    // changed(), and the outcome is returned directly.
    auto resendInviteCall = m_load.run(
        u"TeamViewModel.resendInvite"_s,
        [service = m_service, workspace = m_workspaceId, id = member.id] {
            return service->resendInvite(workspace, id);
        },
        LoadState::Busy::Quiet);
    co_return co_await std::move(resendInviteCall);
}

QCoro::Task<bool> TeamViewModel::updateMember(TeamMember member, QStringList groupIds, QStringList permissions,
                                              DataScope dataScope)
{
    // Only the id is taken from the member; groups, extra permissions and scope go out as the
    // caller passed them, not as the record holds them.
    auto updateMemberCall = m_load.run(
        u"TeamViewModel.updateMember"_s,
        [service = m_service, workspace = m_workspaceId, id = member.id, groupIds, permissions, dataScope] {
            return service->updateMember(workspace, id, groupIds, permissions, dataScope);
        },
        LoadState::Busy::Quiet);
    const bool sent = co_await std::move(updateMemberCall);
    if (!sent)
        co_return false;
    co_await load();
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::remove(TeamMember member)
{
    // Refused before any request is made. When either account id is missing, isOwner() is false
    // and the request goes out.
    if (isOwner(member)) {
        m_load.setError(u"Không thể xóa chủ workspace"_s);
        co_return false;
    }
    auto removeCall = m_load.run(
        u"TeamViewModel.remove"_s,
        [service = m_service, workspace = m_workspaceId, id = member.id] {
            return service->removeMember(workspace, id);
        },
        LoadState::Busy::Quiet);
    const bool sent = co_await std::move(removeCall);
    if (!sent)
        co_return false;
    // The list is copied after the request has ended, so a reload that finished meanwhile is kept.
    // Removal needs no further request: setMembers() also lowers the member counts of the group
    // rows.
    QList<TeamMember> rest = m_members;
    rest.removeIf([&member](const TeamMember& m) { return m.id == member.id; });
    setMembers(std::move(rest));
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::saveGroup(std::optional<QString> id, QString name, QStringList permissions,
                                           DataScope dataScope)
{
    // Unlike the e-mail trimming, this strips every kind of whitespace at both ends, line breaks
    // included, so a name of blanks alone is refused.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_load.setError(u"Vui lòng nhập tên nhóm"_s);
        co_return false;
    }
    auto saveGroupCall = m_load.run(
        u"TeamViewModel.saveGroup"_s,
        [service = m_service, workspace = m_workspaceId, id, trimmed, permissions, dataScope] {
            return service->saveGroup(workspace, id, trimmed, permissions, dataScope);
        },
        LoadState::Busy::Quiet);
    const bool sent = co_await std::move(saveGroupCall);
    if (!sent)
        co_return false;
    co_await load();
    co_await changed();
    co_return true;
}

QCoro::Task<bool> TeamViewModel::deleteGroup(TeamGroup group)
{
    if (group.isSystem) {
        m_load.setError(u"Không thể xóa nhóm Quản trị mặc định"_s);
        co_return false;
    }
    auto deleteGroupCall = m_load.run(
        u"TeamViewModel.deleteGroup"_s,
        [service = m_service, workspace = m_workspaceId, id = group.id] { return service->deleteGroup(workspace, id); },
        LoadState::Busy::Quiet);
    const bool sent = co_await std::move(deleteGroupCall);
    if (!sent)
        co_return false;
    // The group leaves the screen at once, even if the reload then fails. The reload is still
    // needed for the members, whose group ids and group records may name the deleted group.
    QList<TeamGroup> rest = m_groups;
    rest.removeIf([&group](const TeamGroup& g) { return g.id == group.id; });
    setGroups(std::move(rest));
    co_await load();
    co_await changed();
    co_return true;
}

// The list holds copies, so QML has to read it again after groupsChanged to see new values.
QVariantList TeamViewModel::groupOptions() const
{
    QVariantList out;
    out.reserve(m_groups.size());
    for (const TeamGroup& group : m_groups)
        out.append(QVariant::fromValue(group));
    return out;
}

QVariantList TeamViewModel::labelOptions() const
{
    QVariantList out;
    out.reserve(m_labels.size());
    for (const CustomerLabel& label : m_labels)
        out.append(QVariant::fromValue(label));
    return out;
}

QVariantList TeamViewModel::catalogOptions() const
{
    QVariantList out;
    out.reserve(m_catalog.size());
    for (const PermissionSection& section : m_catalog)
        out.append(QVariant::fromValue(section));
    return out;
}

void TeamViewModel::setMembers(QList<TeamMember> members)
{
    // The comparison covers every field, so an edit under an unchanged id still passes, while a
    // reload that brings the same data causes no signal.
    if (m_members == members)
        return;
    m_members = std::move(members);
    m_memberModel.setRows(m_members);
    // The group rows show member counts, so they are rebuilt here, before the signal, and whoever
    // reacts to it finds both models up to date.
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
    // Label names are part of each row's scope text, so labels that arrive after the groups
    // complete the rows already shown.
    updateGroupRows();
    Q_EMIT labelsChanged();
}

void TeamViewModel::setCatalog(QList<PermissionSection> catalog)
{
    if (m_catalog == catalog)
        return;
    // No group row shows anything from the catalog, so this setter alone among the list setters
    // leaves the rows as they are.
    m_catalog = std::move(catalog);
    Q_EMIT catalogChanged();
}

void TeamViewModel::setLastInviteUrl(std::optional<QString> url)
{
    if (m_lastInviteUrl == url)
        return;
    m_lastInviteUrl = std::move(url);
    Q_EMIT lastInviteUrlChanged();
}

// Works out all rows afresh from the groups, members and labels held now; whichever of these
// changes must be stored before the call.
void TeamViewModel::updateGroupRows()
{
    QList<TeamGroupRow> rows;
    rows.reserve(m_groups.size());
    for (const TeamGroup& group : m_groups)
        rows.append(TeamGroupRow{group, memberCount(group), scopeText(group.dataScope)});
    m_groupModel.setRows(rows);
}

} // namespace marovelle
