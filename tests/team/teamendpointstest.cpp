/*
 * Pins down the HTTP side of APITeamService: which request each operation sends, how replies are
 * decoded and which failures reach the caller. SetUp registers a default reply for each route, and
 * an observer notes the time limit of the requests, since that is not part of what the fake
 * service records. The tests then call the service and look at the last recorded request, or
 * register another reply for a route to provoke a failure. The client starts in workspace ws-1, so
 * tests that pass another id can tell the two apart.
 */
#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "team/apiteamservice.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

class TeamEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        team = std::make_unique<APITeamService>(*client);
        client->setWorkspace(u"ws-1"_s);
        // Registered once for the whole test, so the list keeps growing until a test clears it.
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
        // The second member has no id and the third is an invitation, which lets one reply serve
        // both the skipping and the status checks.
        service.on("GET", u"/api/workspaces/*/members"_s,
                   FakeReply::json(R"([{"id":"m1"},{"email":"no@id.vn"},{"id":"m3","status":"invited"}])"));
        service.on("GET", u"/api/workspaces/*/groups"_s, FakeReply::json(R"([{"id":"g1"},{"name":"no id"}])"));
        // The second entry has no group, which makes it unusable for the catalog.
        service.on("GET", u"/api/workspaces/permissions/list"_s,
                   FakeReply::json(R"([{"slug":"a","name":"A","group":"G"},{"slug":"b","name":"B"}])"));
        service.on("GET", u"/api/labels"_s, FakeReply::json(R"([{"id":"l1","name":"VIP"}])"));
        service.on("POST", u"/api/workspaces/*/invite"_s, FakeReply::json(R"({"invite_url":"https://x.vn/i"})"));
        service.on("POST", u"/api/workspaces/*/members/*/resend-invite"_s, FakeReply::empty(204));
        service.on("PUT", u"/api/workspaces/*/members/*"_s, FakeReply::json("{}"));
        service.on("DELETE", u"/api/workspaces/*/members/*"_s, FakeReply::empty(204));
        service.on("POST", u"/api/workspaces/*/groups"_s, FakeReply::json(R"({"id":"new"})"));
        service.on("PUT", u"/api/workspaces/*/groups/*"_s, FakeReply::empty(200));
        service.on("DELETE", u"/api/workspaces/*/groups/*"_s, FakeReply::empty(204));
    }

    // Needs at least one request to have been made.
    const fakes::RecordedRequest& last() { return service.requests().last(); }
    // An empty or invalid body also gives an empty object here, so a test that expects no body has
    // to check the raw bytes instead.
    QJsonObject lastBody() { return QJsonDocument::fromJson(last().body).object(); }

    std::unique_ptr<APITeamService> team;
    QList<double> timeouts;
};

TEST_F(TeamEndpoints, EveryRequestGoesWhereItShouldWithItsTimeLimit)
{
    // The label ids are deliberately out of alphabetical order: sorting them on the way out would
    // break the comparison with scopeJson.
    const DataScope scope{true, {u"l2"_s, u"l1"_s}, {u"c9"_s}};
    const QJsonObject scopeJson{{u"all_customers"_s, true},
                                {u"label_ids"_s, QJsonArray{u"l2"_s, u"l1"_s}},
                                {u"customer_ids"_s, QJsonArray{u"c9"_s}}};
    // One row per kind of request. Paths are compared in encoded form: the id "m 1" becomes m%201
    // and "m/1" becomes m%2F1, so a slash inside an id does not start a new segment. The catalog
    // and the labels have no workspace in their path, which leaves the header as the only place
    // that names it.
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> call;
        QByteArray method;
        QByteArray path;
        double timeout;
        // nullopt means no body at all, which differs from the empty object that resending an
        // invitation has to send.
        std::optional<QJsonObject> body;
    } cases[] = {
        {"members", [&]() -> QCoro::Task<> { co_await team->teamMembers(u"ws-9"_s); }, "GET",
         "/api/workspaces/ws-9/members", 20, std::nullopt},
        {"groups", [&]() -> QCoro::Task<> { co_await team->teamGroups(u"ws-9"_s); }, "GET",
         "/api/workspaces/ws-9/groups", 20, std::nullopt},
        {"catalog", [&]() -> QCoro::Task<> { co_await team->permissionCatalog(u"ws-9"_s); }, "GET",
         "/api/workspaces/permissions/list", 20, std::nullopt},
        {"labels", [&]() -> QCoro::Task<> { co_await team->labels(u"ws-9"_s); }, "GET", "/api/labels", 20,
         std::nullopt},
        {"invite without groups",
         [&]() -> QCoro::Task<> {
             QStringList none;
             // The leading space and the capitals must arrive unchanged; the service neither trims
             // nor lowers the address.
             co_await team->inviteMember(u"ws-9"_s, u" An@Shop.vn"_s, none);
         }, "POST",
         "/api/workspaces/ws-9/invite", 30,
         QJsonObject{{u"email"_s, u" An@Shop.vn"_s}, {u"group_ids"_s, QJsonArray{}}}},
        {"invite", [&]() -> QCoro::Task<> {
             QStringList ids{u"g2"_s, u"g1"_s};
             co_await team->inviteMember(u"ws-9"_s, u"a@b.vn"_s, ids);
         },
         "POST", "/api/workspaces/ws-9/invite", 30,
         QJsonObject{{u"email"_s, u"a@b.vn"_s}, {u"group_ids"_s, QJsonArray{u"g2"_s, u"g1"_s}}}},
        {"resend", [&]() -> QCoro::Task<> { co_await team->resendInvite(u"ws-9"_s, u"m 1"_s); }, "POST",
         "/api/workspaces/ws-9/members/m%201/resend-invite", 30, QJsonObject{}},
        {"update",
         [&]() -> QCoro::Task<> {
             QStringList ids{u"g1"_s};
             QStringList slugs{u"p"_s};
             co_await team->updateMember(u"ws-9"_s, u"m1"_s, ids, slugs, scope);
         },
         "PUT", "/api/workspaces/ws-9/members/m1", 20,
         QJsonObject{{u"group_ids"_s, QJsonArray{u"g1"_s}}, {u"permissions"_s, QJsonArray{u"p"_s}},
                     {u"data_scope"_s, scopeJson}}},
        {"remove", [&]() -> QCoro::Task<> { co_await team->removeMember(u"ws-9"_s, u"m/1"_s); }, "DELETE",
         "/api/workspaces/ws-9/members/m%2F1", 20, std::nullopt},
        {"create a group",
         [&]() -> QCoro::Task<> {
             QStringList none;
             // An empty scope is still sent with its keys, and so is the empty permission list,
             // rather than being left out.
             DataScope empty;
             co_await team->saveGroup(u"ws-9"_s, std::nullopt, u"Sale"_s, none, empty);
         },
         "POST", "/api/workspaces/ws-9/groups", 20,
         QJsonObject{{u"name"_s, u"Sale"_s}, {u"permissions"_s, QJsonArray{}},
                     {u"data_scope"_s, json::encodeValue(DataScope{}).toObject()}}},
        {"update a group",
         [&]() -> QCoro::Task<> {
             QStringList slugs{u"p"_s};
             // Having an id turns the POST of a new group into a PUT on that group's path.
             co_await team->saveGroup(u"ws-9"_s, u"g1"_s, u"Sale"_s, slugs, scope);
         }, "PUT",
         "/api/workspaces/ws-9/groups/g1", 20,
         QJsonObject{{u"name"_s, u"Sale"_s}, {u"permissions"_s, QJsonArray{u"p"_s}}, {u"data_scope"_s, scopeJson}}},
        {"delete a group", [&]() -> QCoro::Task<> { co_await team->deleteGroup(u"ws-9"_s, u"g1"_s); }, "DELETE",
         "/api/workspaces/ws-9/groups/g1", 20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the entries of the previous row, so that the comparison below sees this call
        // alone.
        timeouts.clear();
        await(c.call());
        EXPECT_EQ(last().method, c.method);
        EXPECT_EQ(last().path, c.path);
        EXPECT_TRUE(last().rawQuery.isEmpty());
        // Comparing the whole list checks the limit and also that the call made exactly one
        // request.
        EXPECT_EQ(timeouts, QList<double>{c.timeout});
        EXPECT_EQ(last().header("X-Workspace-Id"), QByteArray("ws-9")) << "the model's workspace, not the client's";
        if (c.body) {
            EXPECT_EQ(last().header("Content-Type"), QByteArray("application/json"));
            // Key order does not matter when JSON objects are compared, but the order inside
            // arrays does.
            EXPECT_EQ(lastBody(), *c.body);
        } else {
            EXPECT_TRUE(last().body.isEmpty());
            EXPECT_FALSE(last().hasHeader("Content-Type"));
        }
    }
}

TEST_F(TeamEndpoints, ListsSkipBadElementsSilently)
{
    fakes::ReportCapture reports;
    const QList<TeamMember> members = await(team->teamMembers(u"ws-1"_s));
    // Three elements came in and the one without an id is gone, so m3 moves up to index 1. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].id, u"m1"_s);
    EXPECT_TRUE(members[1].isInvited());
    EXPECT_EQ(await(team->teamGroups(u"ws-1"_s)).size(), 1);
    const QList<PermissionDef> catalog = await(team->permissionCatalog(u"ws-1"_s));
    ASSERT_EQ(catalog.size(), 1) << "the entry without a group is skipped";
    EXPECT_EQ(catalog[0].slug, u"a"_s);
    // Skipping at the top level of these lists leaves no report, unlike a bad group nested inside
    // a member, which gives a warning.
    EXPECT_TRUE(reports.entries().isEmpty());
    EXPECT_EQ(await(team->inviteMember(u"ws-1"_s, u"a@b.vn"_s, QStringList())).inviteUrl, u"https://x.vn/i"_s);
}

TEST_F(TeamEndpoints, RepliesOfTheWrongShapeFail)
{
    // Each body is valid JSON of the wrong shape. Labels are stricter than members, groups and the
    // catalog: a single label without a name fails the whole list instead of being skipped.
    const struct {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray body;
        std::function<QCoro::Task<>()> call;
    } cases[] = {
        {"members as an object", "GET", u"/api/workspaces/*/members"_s, R"({"items":[{"id":"m1"}]})",
         [&]() -> QCoro::Task<> { co_await team->teamMembers(u"ws-1"_s); }},
        {"groups as a bare value", "GET", u"/api/workspaces/*/groups"_s, "7",
         [&]() -> QCoro::Task<> { co_await team->teamGroups(u"ws-1"_s); }},
        {"a label without a name", "GET", u"/api/labels"_s, R"([{"id":"l1","name":"VIP"},{"id":"l2"}])",
         [&]() -> QCoro::Task<> { co_await team->labels(u"ws-1"_s); }},
        {"a link that is a number", "POST", u"/api/workspaces/*/invite"_s, R"({"invite_url":1})",
         [&]() -> QCoro::Task<> {
             QStringList none;
             co_await team->inviteMember(u"ws-1"_s, u"a@b.vn"_s, none);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the reply SetUp registered for the same route.
        service.on(c.method, c.path, FakeReply::json(c.body));
        try {
            await(c.call());
            ADD_FAILURE() << "no failure";
        } catch (const APIError& e) {
            // The exchange itself succeeded, so the error keeps the status 200 and only its
            // message tells that decoding failed.
            EXPECT_EQ(e.status(), 200);
            EXPECT_TRUE(e.message().startsWith(u"Dữ liệu trả về không đúng định dạng"_s))
                << e.message().toStdString();
        }
    }
}

TEST_F(TeamEndpoints, AnIdThatCannotBeOneSegmentSendsNothing)
{
    // Counted beforehand, so the final comparison shows that neither call below reached the
    // service.
    const int before = int(service.requests().size());
    try {
        // An empty id is still an id. It must be refused and not be taken for nullopt, which would
        // create a new group.
        await(team->saveGroup(u"ws-1"_s, u""_s, u"Sale"_s, QStringList(), DataScope()));
        ADD_FAILURE() << "an empty id was sent";
    } catch (const APIError& e) {
        // Status 0 stands for a failure without any HTTP reply.
        EXPECT_EQ(e.status(), 0);
    }
    // As a path segment, ".." would point to the parent, so the request would name something other
    // than a member.
    EXPECT_THROW(await(team->removeMember(u"ws-1"_s, u".."_s)), APIError);
    EXPECT_EQ(service.requests().size(), before);
}

TEST_F(TeamEndpoints, AChangeKeepsItsWorkspaceAfterTheClientSwitched)
{
    // A 401 first, so that the retry, built after the switch, shows which workspace it names.
    service.onSequence("DELETE", u"/api/workspaces/*/groups/*"_s,
                       {FakeReply::json(401, R"({"message":"expired"})"), FakeReply::empty(204)});
    bool done = false;
    // The captures live in the closure and not in the coroutine, so the lambda is kept in a
    // variable that outlives the task.
    auto run = [&]() -> QCoro::Task<> {
        co_await team->deleteGroup(u"ws-1"_s, u"g1"_s);
        done = true;
    };
    // A QCoro task runs at once up to its first suspension, so the deletion is already under way
    // for ws-1 when the client switches on the next line.
    auto task = run();
    client->setWorkspace(u"ws-2"_s);
    ASSERT_TRUE(marovelle::testing::spinUntil([&] { return done; }));
    const QList<fakes::RecordedRequest> sent = service.requestsTo("DELETE", u"/api/workspaces/*/groups/*"_s);
    // The refused request and its retry. Selecting by route keeps any other request out of the
    // count.
    ASSERT_EQ(sent.size(), 2);
    for (const fakes::RecordedRequest& request : sent)
        EXPECT_EQ(request.header("X-Workspace-Id"), QByteArray("ws-1"));
}

} // namespace
