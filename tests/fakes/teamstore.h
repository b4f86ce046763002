#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace marovelle::fakes {

class FakeService;

// The team of one workspace on the fake service: members and pending invitations, permission groups (the
// system group holds every catalog slug), the permission catalog in Vietnamese sections and, when given,
// the customer labels. Invitations, resends, member updates and removals, group saves and deletions change
// it for the run. Its member list is also what the session computes its permissions from: each member is
// sent with its "user" and its groups as full records.
class TeamStore {
public:
    // The catalog: [{slug, name, group}] in four sections.
    static QJsonArray catalog();
    // Every slug of the catalog.
    static QJsonArray allSlugs();

    // A member in the store's own form: id, user_id (none for an invitation), email, status, group_ids,
    // permissions, data_scope, and the account's display name.
    static QJsonObject member(const QString& id, const QString& userId, const QString& email,
                              const QString& displayName, const QJsonArray& groupIds,
                              const QJsonArray& permissions = {});
    static QJsonObject invitation(const QString& id, const QString& email, const QJsonArray& groupIds,
                                  const QString& inviteUrl);
    static QJsonObject group(const QString& id, const QString& name, const QJsonArray& permissions,
                             const QJsonObject& dataScope = {}, bool isSystem = false);

    // Installs the routes of the workspace; `labels` null serves no label route (another fake has it).
    static std::shared_ptr<TeamStore> install(FakeService& service, const QString& workspaceId, QJsonArray members,
                                              QJsonArray groups, QJsonArray labels = {}, bool serveLabels = false);

    // The members as the service sends them.
    QJsonArray membersReply() const;
    QJsonArray groupsReply() const { return m_groups; }
    // The link handed out for the next invitation; empty hands out none.
    void setNextInviteUrl(const QString& url) { m_nextInviteUrl = url; }
    int resends() const { return m_resends; }

private:
    QString m_workspaceId;
    QJsonArray m_members;
    QJsonArray m_groups;
    QString m_nextInviteUrl;
    int m_nextId = 1;
    int m_resends = 0;
};

} // namespace marovelle::fakes
