/*
 * Plays the team endpoints of one workspace over JSON arrays kept in memory. install() fills a
 * store and registers the routes; their handlers find records by the id in the request path and
 * change m_members or m_groups in place, so later GET replies show what earlier writes did.
 * Members refer to groups by id only, and membersReply() joins in the full group records at each
 * request. Updates and deletions of an unknown id answer 404, and those of a system group 403.
 */
#include "teamstore.h"

#include "fakeservice.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

FakeReply jsonReply(const QJsonValue& value)
{
    // A value that is not an array goes out as an object, so null becomes {}.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return FakeReply::json(document.toJson(QJsonDocument::Compact));
}

// Used for members, invitations and groups without a scope of their own. All three keys are
// present even when nothing is granted.
QJsonObject defaultScope()
{
    return QJsonObject{{u"all_customers"_s, false}, {u"label_ids"_s, QJsonArray{}}, {u"customer_ids"_s, QJsonArray{}}};
}

// The last path segment (the fake's ids are plain, so no decoding is needed).
QString lastSegment(const RecordedRequest& request, int fromEnd = 0)
{
    // fromEnd counts back from the end: for a path ending in /members/m-1/resend-invite, 0 gives
    // "resend-invite" and 1 gives "m-1". It must stay below the number of parts.
    const QList<QByteArray> parts = request.path.split('/');
    return QString::fromUtf8(parts.at(parts.size() - 1 - fromEnd));
}

qsizetype indexOf(const QJsonArray& array, const QString& id)
{
    // The first match wins if an id occurs twice; callers test for a negative result before they
    // use the index.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i).toObject().value(u"id"_s).toString() == id)
            return i;
    }
    return -1;
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
}

} // namespace

QJsonArray TeamStore::catalog()
{
    const auto entry = [](const char* slug, const QString& name, const QString& group) {
        return QJsonObject{{u"slug"_s, QString::fromLatin1(slug)}, {u"name"_s, name}, {u"group"_s, group}};
    };
    // install() serves this list as it stands and allSlugs() derives the system group's
    // permissions from it, so an entry added here reaches both.
    return QJsonArray{entry("inbox:view", u"Xem hội thoại"_s, u"Hội thoại"_s),
                      entry("inbox:reply", u"Trả lời khách"_s, u"Hội thoại"_s),
                      entry("chat:use", u"Chat nội bộ"_s, u"Hội thoại"_s),
                      entry("contacts:view", u"Xem khách hàng"_s, u"Khách hàng"_s),
                      entry("contacts:manage", u"Quản lý khách hàng"_s, u"Khách hàng"_s),
                      entry("orders:view", u"Xem đơn hàng"_s, u"Đơn hàng"_s),
                      entry("orders:manage", u"Quản lý đơn hàng"_s, u"Đơn hàng"_s),
                      entry("members:manage", u"Quản lý thành viên"_s, u"Quản trị"_s),
                      entry("groups:manage", u"Quản lý nhóm & phân quyền"_s, u"Quản trị"_s)};
}

QJsonArray TeamStore::allSlugs()
{
    QJsonArray out;
    for (const QJsonValue& entry : catalog())
        out.append(entry.toObject().value(u"slug"_s));
    return out;
}

QJsonObject TeamStore::member(const QString& id, const QString& userId, const QString& email,
                              const QString& displayName, const QJsonArray& groupIds, const QJsonArray& permissions)
{
    // The record has two ids: the routes address a member by `id`, while `user_id` and the nested
    // user carry the account's.
    return QJsonObject{{u"id"_s, id},
                       {u"user_id"_s, userId},
                       {u"email"_s, email},
                       {u"status"_s, u"active"_s},
                       {u"group_ids"_s, groupIds},
                       {u"permissions"_s, permissions},
                       {u"data_scope"_s, defaultScope()},
                       {u"user"_s,
                        QJsonObject{{u"id"_s, userId}, {u"display_name"_s, displayName}, {u"email"_s, email}}}};
}

QJsonObject TeamStore::invitation(const QString& id, const QString& email, const QJsonArray& groupIds,
                                  const QString& inviteUrl)
{
    // Status "invited" and the lack of a user object set this apart from a member. Both kinds live
    // in m_members, so the same update, delete and resend routes serve them.
    return QJsonObject{{u"id"_s, id},
                       {u"email"_s, email},
                       {u"status"_s, u"invited"_s},
                       {u"group_ids"_s, groupIds},
                       {u"permissions"_s, QJsonArray{}},
                       {u"data_scope"_s, defaultScope()},
                       {u"invite_url"_s, inviteUrl}};
}

QJsonObject TeamStore::group(const QString& id, const QString& name, const QJsonArray& permissions,
                             const QJsonObject& dataScope, bool isSystem)
{
    // A system group ignores the permissions argument and takes the whole catalog; an empty
    // dataScope counts as not given.
    return QJsonObject{{u"id"_s, id},
                       {u"name"_s, name},
                       {u"permissions"_s, isSystem ? allSlugs() : permissions},
                       {u"data_scope"_s, dataScope.isEmpty() ? defaultScope() : dataScope},
                       {u"is_system"_s, isSystem}};
}

QJsonArray TeamStore::membersReply() const
{
    QJsonArray out;
    for (const QJsonValue& value : m_members) {
        // A copy, so the groups added below go into the reply only and the stored member keeps
        // just its ids.
        QJsonObject member = value.toObject();
        QJsonArray groups;
        for (const QJsonValue& id : member.value(u"group_ids"_s).toArray()) {
            // An id without a group record is skipped: with g-1 and g-9 listed but only g-1
            // stored, the reply keeps both ids and carries one group.
            const qsizetype at = indexOf(m_groups, id.toString());
            if (at >= 0)
                groups.append(m_groups.at(at));
        }
        member.insert(u"groups"_s, groups);
        out.append(member);
    }
    return out;
}

std::shared_ptr<TeamStore> TeamStore::install(FakeService& service, const QString& workspaceId, QJsonArray members,
                                              QJsonArray groups, QJsonArray labels, bool serveLabels)
{
    auto store = std::make_shared<TeamStore>();
    store->m_workspaceId = workspaceId;
    store->m_members = std::move(members);
    store->m_groups = std::move(groups);
    const QString base = u"/api/workspaces/"_s + workspaceId;
    TeamStore* s = store.get();
    // The routes hold the store; it lives as long as the service keeps them.
    auto keep = store;

    service.onRequest("GET", base + u"/members"_s, [keep, s](const RecordedRequest&) {
        return jsonReply(s->membersReply());
    });
    service.onRequest("GET", base + u"/groups"_s, [keep, s](const RecordedRequest&) { return jsonReply(s->m_groups); });
    // Built once at install, unlike the member and group lists above, which are read anew for each
    // request.
    service.on("GET", u"/api/workspaces/permissions/list"_s, jsonReply(catalog()));
    if (serveLabels)
        service.on("GET", u"/api/labels"_s, jsonReply(labels));

    service.onRequest("POST", base + u"/invite"_s, [keep, s](const RecordedRequest& request) {
        const QJsonObject body = request.jsonBody();
        const QString email = body.value(u"email"_s).toString();
        QJsonObject reply;
        // Invitations and new groups share this counter: in a fresh store a first invitation gets
        // m-new-1, and a group created next gets g-new-2.
        const QString id = u"m-new-"_s + QString::number(s->m_nextId++);
        const QString url = s->m_nextInviteUrl;
        s->m_members.append(invitation(id, email, body.value(u"group_ids"_s).toArray(), url));
        // The stored invitation has an invite_url even when it is empty; the reply names one only
        // when a link is set. The link is not used up here, so it stays in force until
        // setNextInviteUrl() changes it.
        if (!url.isEmpty())
            reply.insert(u"invite_url"_s, url);
        return jsonReply(reply);
    });
    service.onRequest("POST", base + u"/members/*/resend-invite"_s, [keep, s](const RecordedRequest& request) {
        if (indexOf(s->m_members, lastSegment(request, 1)) < 0)
            return notFound();
        ++s->m_resends;
        return FakeReply::json("{}");
    });
    service.onRequest("PUT", base + u"/members/*"_s, [keep, s](const RecordedRequest& request) {
        const qsizetype at = indexOf(s->m_members, lastSegment(request));
        if (at < 0)
            return notFound();
        const QJsonObject body = request.jsonBody();
        QJsonObject member = s->m_members.at(at).toObject();
        // The three fields are replaced, not merged. A key absent from the body reads as
        // undefined, and inserting undefined removes the key from the record, so a request has to
        // send all three.
        for (const auto& key : {u"group_ids"_s, u"permissions"_s, u"data_scope"_s})
            member.insert(key, body.value(key));
        // `member` is a copy of the array element; without this write-back the change would be
        // lost.
        s->m_members.replace(at, member);
        return FakeReply::json("{}");
    });
    service.onRequest("DELETE", base + u"/members/*"_s, [keep, s](const RecordedRequest& request) {
        const qsizetype at = indexOf(s->m_members, lastSegment(request));
        if (at < 0)
            return notFound();
        s->m_members.removeAt(at);
        return FakeReply::empty(204);
    });
    // Serves both creating and updating. A known id starts from the stored record and replaces it;
    // an unknown one starts from an empty, non-system group and is appended.
    const auto saveGroup = [keep, s](const RecordedRequest& request, const QString& id) {
        const QJsonObject body = request.jsonBody();
        const qsizetype at = indexOf(s->m_groups, id);
        QJsonObject saved = at >= 0 ? s->m_groups.at(at).toObject() : group(id, QString(), {});
        // Judged by the stored record and before anything changes. is_system is not among the keys
        // copied below either, so a request body cannot set or clear it.
        if (saved.value(u"is_system"_s).toBool())
            return FakeReply::json(403, R"({"message":"Không thể sửa nhóm Quản trị mặc định"})");
        for (const auto& key : {u"name"_s, u"permissions"_s, u"data_scope"_s})
            saved.insert(key, body.value(key));
        if (at >= 0)
            s->m_groups.replace(at, saved);
        else
            s->m_groups.append(saved);
        return jsonReply(saved);
    };
    service.onRequest("POST", base + u"/groups"_s, [keep, s, saveGroup](const RecordedRequest& request) {
        return saveGroup(request, u"g-new-"_s + QString::number(s->m_nextId++));
    });
    // No `keep` is captured here: the copied saveGroup holds one, and that keeps `s` valid.
    service.onRequest("PUT", base + u"/groups/*"_s, [saveGroup, s](const RecordedRequest& request) {
        // Without this check saveGroup would create a group under the unknown id.
        if (indexOf(s->m_groups, lastSegment(request)) < 0)
            return notFound();
        return saveGroup(request, lastSegment(request));
    });
    service.onRequest("DELETE", base + u"/groups/*"_s, [keep, s](const RecordedRequest& request) {
        const QString id = lastSegment(request);
        const qsizetype at = indexOf(s->m_groups, id);
        if (at < 0)
            return notFound();
        if (s->m_groups.at(at).toObject().value(u"is_system"_s).toBool())
            return FakeReply::json(403, R"({"message":"Không thể xóa nhóm Quản trị mặc định"})");
        s->m_groups.removeAt(at);
        // The group leaves every member that was in it.
        for (qsizetype i = 0; i < s->m_members.size(); ++i) {
            QJsonObject member = s->m_members.at(i).toObject();
            QJsonArray ids = member.value(u"group_ids"_s).toArray();
            // Runs backwards so that removeAt() does not shift entries still to be visited.
            // Deleting g-1 from [g-1, g-2, g-1] visits 2, 1, 0 and leaves [g-2], duplicates
            // included.
            for (qsizetype k = ids.size() - 1; k >= 0; --k) {
                if (ids.at(k).toString() == id)
                    ids.removeAt(k);
            }
            member.insert(u"group_ids"_s, ids);
            s->m_members.replace(i, member);
        }
        return FakeReply::empty(204);
    });
    return store;
}

} // namespace marovelle::fakes
