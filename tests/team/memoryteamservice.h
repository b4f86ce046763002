/*
 * Lets tests drive code that uses a TeamService without any network. Each override describes its
 * arguments in a Call and hands it to pass(), which records it, waits if the operation is held and
 * then throws if it is set to fail. Only after that is a result copied from the public lists, so a
 * test can still change the answer while the call waits. Operations that change something are
 * recorded but leave the lists as they are.
 */
#pragma once

#include "api/apierror.h"
#include "foundation/cancellation.h"
#include "team/teamservice.h"

#include <QSet>

#include <memory>

namespace marovelle::testing {

// A team service in memory. Each operation answers at once from the lists below, or fails with an APIError
// when named in `failing`; an operation named in `held` waits until the test lets it through (release()),
// so that a test sees the state in between. Every call is kept with its arguments; a held call that was
// cancelled counts in `cancelled`.
class MemoryTeamService : public TeamService {
public:
    // One recorded call. Fields an operation does not use keep their defaults, so an empty list
    // here can also mean that the operation has no such argument.
    struct Call {
        QString operation; // "teamMembers", "inviteMember", ...
        QString workspaceId;
        QString id;        // member or group id, or the e-mail of an invitation
        // Kept apart from `id`, which saveGroup leaves empty: nullopt means a new group, a value
        // means an existing one.
        std::optional<QString> groupId; // saveGroup's id
        QString name;
        QStringList groupIds;
        QStringList permissions;
        DataScope scope;
    };

    QList<TeamMember> memberList;
    QList<TeamGroup> groupList;
    QList<PermissionDef> catalogList;
    QList<CustomerLabel> labelList;
    InviteResult inviteResult;
    // Looked up after any wait, so an operation can be added here while its call is held and will
    // then fail on release.
    QSet<QString> failing;
    // Looked up once, when a call comes in. Taking a name out later does not wake the calls
    // already waiting; only release() does.
    QSet<QString> held;
    QList<Call> calls;
    int cancelled = 0;

    // Counts calls from the moment they are recorded, so held, failed and cancelled ones are
    // included.
    int count(const QString& operation) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(),
                                 [&](const Call& c) { return c.operation == operation; }));
    }
    // Lets the held calls of an operation through, oldest first.
    void release(const QString& operation)
    {
        // The list is taken out before anything resumes. If a resumed caller starts the same
        // operation again while it is still held, the new call lands in the fresh list and waits
        // for the next release instead of joining this loop.
        const auto waiting = std::exchange(m_waiting[operation], {});
        for (const Suspension::Completion& resume : waiting)
            resume();
    }
    // Zero for an operation that was never held. A cancelled call stays in its list until
    // release(), so it still counts here.
    int waiting(const QString& operation) const { return int(m_waiting.value(operation).size()); }

    QCoro::Task<QList<TeamMember>> teamMembers(QString workspaceId) override
    {
        Call call = make(QStringLiteral("teamMembers"), workspaceId);
        co_await pass(std::move(call));
        // Reads the list after the wait: with "teamMembers" held, a member added to memberList
        // before release() is part of the answer.
        co_return QList<TeamMember>(memberList);
    }
    QCoro::Task<QList<TeamGroup>> teamGroups(QString workspaceId) override
    {
        Call call = make(QStringLiteral("teamGroups"), workspaceId);
        co_await pass(std::move(call));
        co_return QList<TeamGroup>(groupList);
    }
    QCoro::Task<QList<PermissionDef>> permissionCatalog(QString workspaceId) override
    {
        Call call = make(QStringLiteral("permissionCatalog"), workspaceId);
        co_await pass(std::move(call));
        co_return QList<PermissionDef>(catalogList);
    }
    QCoro::Task<QList<CustomerLabel>> labels(QString workspaceId) override
    {
        Call call = make(QStringLiteral("labels"), workspaceId);
        co_await pass(std::move(call));
        co_return QList<CustomerLabel>(labelList);
    }
    QCoro::Task<InviteResult> inviteMember(QString workspaceId, QString email, QStringList groupIds) override
    {
        Call call = make(QStringLiteral("inviteMember"), workspaceId, email);
        call.groupIds = groupIds;
        co_await pass(std::move(call));
        co_return InviteResult(inviteResult);
    }
    QCoro::Task<> resendInvite(QString workspaceId, QString memberId) override
    {
        Call call = make(QStringLiteral("resendInvite"), workspaceId, memberId);
        co_await pass(std::move(call));
    }
    QCoro::Task<> updateMember(QString workspaceId, QString memberId, QStringList groupIds, QStringList permissions,
                               DataScope dataScope) override
    {
        Call call = make(QStringLiteral("updateMember"), workspaceId, memberId);
        call.groupIds = groupIds;
        call.permissions = permissions;
        call.scope = dataScope;
        co_await pass(std::move(call));
    }
    QCoro::Task<> removeMember(QString workspaceId, QString memberId) override
    {
        Call call = make(QStringLiteral("removeMember"), workspaceId, memberId);
        co_await pass(std::move(call));
    }
    QCoro::Task<> saveGroup(QString workspaceId, std::optional<QString> id, QString name, QStringList permissions,
                            DataScope dataScope) override
    {
        Call call = make(QStringLiteral("saveGroup"), workspaceId);
        call.groupId = id;
        call.name = name;
        call.permissions = permissions;
        call.scope = dataScope;
        co_await pass(std::move(call));
    }
    QCoro::Task<> deleteGroup(QString workspaceId, QString id) override
    {
        Call call = make(QStringLiteral("deleteGroup"), workspaceId, id);
        co_await pass(std::move(call));
    }

private:
    // Fills what the operations share. The id stays empty for those that concern the whole
    // workspace.
    static Call make(QString operation, QString workspaceId, QString id = QString())
    {
        Call call;
        call.operation = std::move(operation);
        call.workspaceId = std::move(workspaceId);
        call.id = std::move(id);
        return call;
    }

    QCoro::Task<> pass(Call call)
    {
        // Copied first because the next line moves the call away, and the name is needed again for
        // both lookups below.
        const QString operation = call.operation;
        calls.append(std::move(call));
        if (held.contains(operation)) {
            // The pointer stays good across release(), which swaps the list's contents but leaves
            // the map entry in place.
            auto* waiting = &m_waiting[operation];
            Suspension wait([waiting](Suspension::Completion done) { waiting->append(std::move(done)); },
                            [this] { ++cancelled; });
            co_await wait;
        }
        if (failing.contains(operation))
            throw APIError(500, QStringLiteral("Không được: ") + operation);
    }

    // Completions by operation name, in order of arrival.
    QMap<QString, QList<Suspension::Completion>> m_waiting;
};

} // namespace marovelle::testing
