/*
 * Turns each team operation into one request through APIClient::performIn: build the path, encode
 * the body if there is one, pick a timeout, await the reply. The workspace id is always passed to
 * performIn, even where the path doesn't contain it. Members, groups and the permission catalog
 * decode through SkippingList, whose codec tolerates bad elements, while labels use the plain list
 * and stay strict. The functions keep no state; the client is taken by reference and has to live
 * until the task ends.
 */
#include "teamendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// A list reply read element by element: a bad element is stepped over silently, but a reply that is not an
// array at all fails.
template<typename T>
struct SkippingList {
    QList<T> items;
};

} // namespace

namespace json {

// The specialisation has to stand in namespace json and ahead of the requests below, since it must
// be declared before the first use that would instantiate the codec.
template<typename T>
struct Codec<SkippingList<T>> {
    static QString typeName() { return QStringLiteral("Array<Any>"); }
    static SkippingList<T> decode(const QJsonValue& v, DecodeContext& c)
    {
        // Checked first, so that a reply of the wrong shape is an error and not an empty list.
        if (!v.isArray())
            throw c.typeMismatch(typeName(), v);
        return SkippingList<T>{decodeElements<T>(v.toArray(), c).items};
    }
};

} // namespace json

namespace teamapi {

namespace {

// In seconds.
constexpr double readTimeout = 20;
constexpr double inviteTimeout = 30;
constexpr double writeTimeout = 20;

struct InviteBody {
    QString email;
    QStringList groupIds;
    static constexpr auto fields()
    {
        return std::tuple{json::field("email", &InviteBody::email), json::field("groupIds", &InviteBody::groupIds)};
    }
};

// Holds the complete new state of a member's access, not a difference: the lists and the scope are
// all written on each update.
struct MemberBody {
    QStringList groupIds;
    QStringList permissions;
    DataScope dataScope;
    static constexpr auto fields()
    {
        return std::tuple{json::field("groupIds", &MemberBody::groupIds),
                          json::field("permissions", &MemberBody::permissions),
                          json::field("dataScope", &MemberBody::dataScope)};
    }
};

struct GroupBody {
    QString name;
    QStringList permissions;
    DataScope dataScope;
    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &GroupBody::name), json::field("permissions", &GroupBody::permissions),
                          json::field("dataScope", &GroupBody::dataScope)};
    }
};

// A body without fields for the resend POST; the DELETE requests pass no body at all.
struct EmptyBody {
    static constexpr auto fields() { return std::tuple{}; }
};

// Ids go through api::segment here and in memberPath, so a character such as a slash inside an id
// cannot add a path level.
QString workspacePath(const QString& workspaceId)
{
    return u"/workspaces/"_s + api::segment(workspaceId);
}

QString memberPath(const QString& workspaceId, const QString& memberId)
{
    return workspacePath(workspaceId) + u"/members/"_s + api::segment(memberId);
}

template<typename Body>
QByteArray encoded(const Body& body)
{
    // One place sets the key style, so the field names in the body structs stay in the C++
    // spelling.
    return json::encode(body, json::Keys::SnakeCase);
}

} // namespace

QCoro::Task<QList<TeamMember>> members(APIClient& client, QString workspaceId)
{
    // Built in its own statement because the call below moves workspaceId, and the order in which
    // arguments are evaluated is not fixed. The other functions that put the id in a path do the
    // same.
    QString path = workspacePath(workspaceId) + u"/members"_s;
    SkippingList<TeamMember> list = co_await client.performIn<SkippingList<TeamMember>>(
        std::move(workspaceId), u"GET"_s, std::move(path), std::nullopt, readTimeout);
    // The explicit move matters: a member of a local is not moved by itself on return, so the list
    // would otherwise be copied.
    co_return std::move(list.items);
}

QCoro::Task<QList<TeamGroup>> groups(APIClient& client, QString workspaceId)
{
    QString path = workspacePath(workspaceId) + u"/groups"_s;
    SkippingList<TeamGroup> list = co_await client.performIn<SkippingList<TeamGroup>>(
        std::move(workspaceId), u"GET"_s, std::move(path), std::nullopt, readTimeout);
    co_return std::move(list.items);
}

QCoro::Task<QList<PermissionDef>> permissionCatalog(APIClient& client, QString workspaceId)
{
    // The path is the same for every workspace; only the first argument says which one is asking.
    SkippingList<PermissionDef> list = co_await client.performIn<SkippingList<PermissionDef>>(
        std::move(workspaceId), u"GET"_s, u"/workspaces/permissions/list"_s, std::nullopt, readTimeout);
    co_return std::move(list.items);
}

QCoro::Task<QList<CustomerLabel>> labels(APIClient& client, QString workspaceId)
{
    // Decodes as a plain QList, not a SkippingList, which is what makes a single bad label fail
    // the whole reply.
    co_return co_await client.performIn<QList<CustomerLabel>>(std::move(workspaceId), u"GET"_s, u"/labels"_s,
                                                              std::nullopt, readTimeout);
}

QCoro::Task<InviteResult> invite(APIClient& client, QString workspaceId, QString email, QStringList groupIds)
{
    QString path = workspacePath(workspaceId) + u"/invite"_s;
    QByteArray body = encoded(InviteBody{std::move(email), std::move(groupIds)});
    co_return co_await client.performIn<InviteResult>(std::move(workspaceId), u"POST"_s, std::move(path),
                                                      std::move(body), inviteTimeout);
}

QCoro::Task<> resendInvite(APIClient& client, QString workspaceId, QString memberId)
{
    // For workspace w1 and member m2 this gives /workspaces/w1/members/m2/resend-invite.
    QString path = memberPath(workspaceId, memberId) + u"/resend-invite"_s;
    QByteArray body = encoded(EmptyBody{});
    co_await client.performIn<EmptyResponse>(std::move(workspaceId), u"POST"_s, std::move(path), std::move(body),
                                             inviteTimeout);
}

QCoro::Task<> updateMember(APIClient& client, QString workspaceId, QString memberId, QStringList groupIds,
                           QStringList permissions, DataScope dataScope)
{
    QString path = memberPath(workspaceId, memberId);
    QByteArray body = encoded(MemberBody{std::move(groupIds), std::move(permissions), std::move(dataScope)});
    co_await client.performIn<EmptyResponse>(std::move(workspaceId), u"PUT"_s, std::move(path), std::move(body),
                                             writeTimeout);
}

QCoro::Task<> removeMember(APIClient& client, QString workspaceId, QString memberId)
{
    QString path = memberPath(workspaceId, memberId);
    co_await client.performIn<EmptyResponse>(std::move(workspaceId), u"DELETE"_s, std::move(path), std::nullopt,
                                             writeTimeout);
}

QCoro::Task<> saveGroup(APIClient& client, QString workspaceId, std::optional<QString> id, QString name,
                        QStringList permissions, DataScope dataScope)
{
    // The collection path serves a new group as it stands. With workspace w1, no id gives POST
    // /workspaces/w1/groups, and id g7 gives PUT /workspaces/w1/groups/g7.
    QString path = workspacePath(workspaceId) + u"/groups"_s;
    // Tests whether an id is present, not whether it has text, so an empty id is never taken for a
    // new group.
    if (id)
        path += u'/' + api::segment(*id);
    QString method = id ? u"PUT"_s : u"POST"_s;
    QByteArray body = encoded(GroupBody{std::move(name), std::move(permissions), std::move(dataScope)});
    co_await client.performIn<EmptyResponse>(std::move(workspaceId), std::move(method), std::move(path),
                                             std::move(body), writeTimeout);
}

QCoro::Task<> deleteGroup(APIClient& client, QString workspaceId, QString id)
{
    // Unlike in saveGroup the id is mandatory here, so the path always names a single group and
    // never the collection.
    QString path = workspacePath(workspaceId) + u"/groups/"_s + api::segment(id);
    co_await client.performIn<EmptyResponse>(std::move(workspaceId), u"DELETE"_s, std::move(path), std::nullopt,
                                             writeTimeout);
}

} // namespace teamapi

} // namespace marovelle
