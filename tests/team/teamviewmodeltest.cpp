/*
 * Exercises a team view model against an in-memory service that records requests and can hold or
 * fail them by operation name, and checks the plain functions in teamrules. The fixture fills the
 * service and builds a model whose callback counts completed changes. A test sets holds and
 * failures first, starts a coroutine on the model, releases what it held, then awaits the result
 * and compares the model, the recorded calls and the counter. Test and model share one service
 * object, so its settings must be in place before the request they are meant for.
 */
#include "fakes/reportcapture.h"
#include "memoryteamservice.h"
#include "team/teamrules.h"
#include "team/teamviewmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::MemoryTeamService;

namespace {

// A missing userId stands for an invitation that has no account yet. No display name is set here,
// which is why the row for m-3 is later expected to show its address.
TeamMember person(const QString& id, std::optional<QString> userId, QStringList groupIds = {})
{
    TeamMember m;
    m.id = id;
    m.userId = std::move(userId);
    m.email = id + u"@shop.vn"_s;
    m.groupIds = std::move(groupIds);
    return m;
}

// The two middle fields stay at their defaults. The group row test relies on this: it expects the
// default scope of Sale to read as customers without a label.
TeamGroup group(const QString& id, const QString& name, bool isSystem = false)
{
    return TeamGroup{id, name, {}, {}, isSystem};
}

class TeamViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests pick these rows by position: 0 is the owner, 1 an ordinary member, 2 an
        // invitation. Both groups end up with two people, g-admin with m-owner and m-2, g-sale
        // with m-2 and m-3, so reordering or regrouping breaks expectations further down.
        service->memberList = {person(u"m-owner"_s, u"u-owner"_s, {u"g-admin"_s}),
                               person(u"m-2"_s, u"u-2"_s, {u"g-sale"_s, u"g-admin"_s}),
                               person(u"m-3"_s, std::nullopt, {u"g-sale"_s})};
        service->memberList[2].status = u"invited"_s;
        // The system group comes first and the deletable one second; tests use groups()[0] for the
        // refusal and groups()[1] for a deletion that goes through.
        service->groupList = {group(u"g-admin"_s, u"Quản trị"_s, true), group(u"g-sale"_s, u"Sale"_s)};
        service->catalogList = {{u"members:manage"_s, u"Quản lý thành viên"_s, u"Quản trị"_s},
                                {u"orders:view"_s, u"Xem đơn"_s, u"Đơn hàng"_s}};
        // VIP is listed before Sỉ on purpose: the scope text test names them the other way round
        // to show that the scope's order decides, not this list's.
        service->labelList = {{u"l-a"_s, u"VIP"_s, std::nullopt}, {u"l-b"_s, u"Sỉ"_s, std::nullopt}};
    }

    // A model over the service whose onChanged counts its runs.
    std::unique_ptr<TeamViewModel> makeModel(std::optional<QString> ownerId = u"u-owner"_s)
    {
        // The callback captures the fixture, so a model must not outlive it. Tests keep the model
        // in a local variable, which is destroyed before the fixture.
        auto model = std::make_unique<TeamViewModel>(service, u"ws-1"_s, std::move(ownerId),
                                                     [this]() -> QCoro::Task<> {
                                                         ++changes;
                                                         co_return;
                                                     });
        // The testers check that row signals and contents agree while the lists change. The
        // fixture holds them so that they keep watching after this method returns.
        testers.append(std::make_shared<QAbstractItemModelTester>(model->membersModel()));
        testers.append(std::make_shared<QAbstractItemModelTester>(model->groupsModel()));
        return model;
    }

    std::unique_ptr<TeamViewModel> loaded()
    {
        auto model = makeModel();
        await(model->load());
        // Forgets the requests of the first load, so that later counts and calls[0] refer to the
        // test's own actions alone.
        service->calls.clear();
        return model;
    }

    std::shared_ptr<MemoryTeamService> service = std::make_shared<MemoryTeamService>();
    QList<std::shared_ptr<QAbstractItemModelTester>> testers;
    int changes = 0;
};

TEST_F(TeamViewModelTest, OnlyAnEmptyFirstLoadShowsLoading)
{
    auto model = makeModel();
    service->held = {u"teamMembers"_s};
    // A QCoro task starts running when it is called, so load() has already reached the held
    // request here and the loading state can be seen before anything is awaited.
    auto first = model->load();
    EXPECT_TRUE(model->isLoading());
    service->release(u"teamMembers"_s);
    await(std::move(first));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->members().size(), 3);
    EXPECT_EQ(model->groups().size(), 2);
    EXPECT_EQ(model->catalog().size(), 2);
    EXPECT_EQ(model->labels().size(), 2);
    for (const MemoryTeamService::Call& call : service->calls)
        EXPECT_EQ(call.workspaceId, u"ws-1"_s);

    // The spy is created after the first load and therefore sees the second one only. With members
    // already present, that load must not switch the flag even briefly, which a check at the end
    // alone would miss.
    QSignalSpy loading(model.get(), &TeamViewModel::isLoadingChanged);
    auto again = model->load();
    EXPECT_FALSE(model->isLoading());
    service->release(u"teamMembers"_s);
    await(std::move(again));
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(service->count(u"permissionCatalog"_s), 1) << "fetched once per instance";
    EXPECT_EQ(service->count(u"labels"_s), 1);
}

TEST_F(TeamViewModelTest, AFailedMembersRequestCancelsTheGroupsAndKeepsBothLists)
{
    auto model = loaded();
    const QList<TeamMember> before = model->members();
    // The service now has one member and one group fewer than the model. If the failed load
    // applied either reply, the sizes compared below would change.
    service->memberList.removeLast();
    service->groupList.removeLast();
    service->failing = {u"teamMembers"_s};
    service->held = {u"teamMembers"_s, u"teamGroups"_s};
    fakes::ReportCapture reports;
    auto load = model->load();
    // Shows that the groups request is sent without waiting for the members reply. It must still
    // be pending at this point, or there would be nothing to cancel when the members fail.
    ASSERT_EQ(service->waiting(u"teamGroups"_s), 1);
    service->release(u"teamMembers"_s);
    await(std::move(load));
    EXPECT_EQ(service->cancelled, 1) << "the groups request was cancelled";
    EXPECT_EQ(model->members(), before);
    EXPECT_EQ(model->groups().size(), 2);
    EXPECT_EQ(model->errorMessage(), u"Không được: teamMembers"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"TeamViewModel.load"_s);
    EXPECT_FALSE(model->isLoading());
}

// Members are applied on their own, without waiting for the groups to succeed. Catalog and labels
// are requested only once the groups have arrived, so a failure there leaves both counts at 0.
TEST_F(TeamViewModelTest, AFailedGroupsRequestKeepsTheFreshMembersAndSkipsCatalogAndLabels)
{
    auto model = makeModel();
    service->failing = {u"teamGroups"_s};
    service->held = {u"teamGroups"_s};
    auto load = model->load();
    service->release(u"teamGroups"_s); // fails before the members reply: the members still land
    await(std::move(load));
    EXPECT_EQ(model->members().size(), 3);
    EXPECT_TRUE(model->groups().isEmpty());
    EXPECT_TRUE(model->hasError());
    EXPECT_EQ(service->count(u"permissionCatalog"_s), 0);
    EXPECT_EQ(service->count(u"labels"_s), 0);

    service->failing.clear();
    service->held.clear();
    await(model->load());
    EXPECT_FALSE(model->hasError()) << "a whole load clears the error";
}

// A missing catalog is tolerated silently, with neither a message nor a report. Catalog and labels
// are remembered separately: after two loads the failed catalog has been asked for twice, the
// labels once.
TEST_F(TeamViewModelTest, AFailedCatalogIsAskedAgainAtTheNextLoad)
{
    auto model = makeModel();
    service->failing = {u"permissionCatalog"_s};
    fakes::ReportCapture reports;
    await(model->load());
    EXPECT_TRUE(model->catalog().isEmpty());
    EXPECT_EQ(model->labels().size(), 2) << "the labels are still asked for";
    EXPECT_FALSE(model->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
    service->failing.clear();
    await(model->load());
    EXPECT_EQ(service->count(u"permissionCatalog"_s), 2);
    EXPECT_EQ(service->count(u"labels"_s), 1);
    EXPECT_EQ(model->permissionName(u"orders:view"_s), u"Xem đơn"_s);
    // A slug the catalog doesn't know is returned unchanged, so the caller still has something to
    // show.
    EXPECT_EQ(model->permissionName(u"unknown:slug"_s), u"unknown:slug"_s);
}

TEST_F(TeamViewModelTest, ACancelledLoadLeavesNoTrace)
{
    auto model = makeModel();
    model->setErrorMessage(u"cũ"_s);
    service->held = {u"teamMembers"_s};
    fakes::ReportCapture reports;
    bool ended = false;
    bool resumed = false;
    {
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            // The guard fires however the coroutine ends, while `resumed` is set only if it
            // continues past the co_await. Together they tell a cancelled caller from one that
            // went on.
            const auto end = qScopeGuard([&] { ended = true; });
            co_await model->load();
            resumed = true;
        });
        EXPECT_TRUE(model->isLoading());
    }
    // The cancelled coroutine finishes from the event loop, not necessarily when the scope closes,
    // so events are processed until the guard has run. The locals it captures by reference must
    // live until then.
    ASSERT_TRUE(marovelle::testing::spinUntil([&] { return ended; }));
    EXPECT_FALSE(resumed) << "the caller ends with the cancellation";
    EXPECT_FALSE(model->isLoading());
    // The earlier message survives: a load that was cut short neither clears it nor writes its
    // own.
    EXPECT_EQ(model->errorMessage(), u"cũ"_s);
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(TeamViewModelTest, GuardsRefuseWithoutARequest)
{
    auto model = loaded();
    const TeamMember owner = model->members()[0];
    const TeamGroup system = model->groups()[0];
    const struct {
        const char* name;
        std::function<QCoro::Task<bool>()> change;
        QString message;
    } cases[] = {
        {"an address without a dot after the at sign", [&] { return model->invite(u"an@shop"_s, {}); },
         u"Email không hợp lệ"_s},
        {"an address with a space inside", [&] { return model->invite(u"an hoa@shop.vn"_s, {}); },
         u"Email không hợp lệ"_s},
        {"the owner", [&] { return model->remove(owner); }, u"Không thể xóa chủ workspace"_s},
        {"a blank group name", [&] { return model->saveGroup(std::nullopt, u" \n\t "_s, {}, {}); },
         u"Vui lòng nhập tên nhóm"_s},
        {"the system group", [&] { return model->deleteGroup(system); },
         u"Không thể xóa nhóm Quản trị mặc định"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two rows expect the same text, so without this reset the second could pass on
        // the message left by the first.
        model->clearError();
        EXPECT_FALSE(await(c.change()));
        EXPECT_EQ(model->errorMessage(), c.message);
    }
    // Refusals are decided before the service is reached: no request is recorded for the whole
    // table, and the change callback doesn't run.
    EXPECT_TRUE(service->calls.isEmpty());
    EXPECT_EQ(changes, 0);

    // Without an owner id nobody is the owner, and an invitation without an account never is.
    auto ownerless = makeModel(std::nullopt);
    EXPECT_FALSE(ownerless->isOwner(owner));
    EXPECT_FALSE(model->isOwner(model->members()[2]));
}

TEST_F(TeamViewModelTest, AnInvitationIsNormalisedAndItsLinkReplacesTheLastOne)
{
    auto model = loaded();
    service->inviteResult.inviteUrl = u"https://x.vn/i/1"_s;
    EXPECT_TRUE(await(model->invite(u" \tAn.Hoa@Shop.VN  "_s, {u"g-sale"_s})));
    ASSERT_EQ(service->count(u"inviteMember"_s), 1);
    EXPECT_EQ(service->calls[0].id, u"an.hoa@shop.vn"_s);
    EXPECT_EQ(service->calls[0].groupIds, QStringList{u"g-sale"_s});
    EXPECT_EQ(model->lastInviteUrl(), u"https://x.vn/i/1"_s);
    EXPECT_EQ(service->count(u"teamMembers"_s), 1) << "reloaded";
    EXPECT_EQ(changes, 1);

    // A reply without a link must clear the previous one; otherwise the first person's link would
    // appear to belong to the second invitation.
    service->inviteResult.inviteUrl = std::nullopt;
    EXPECT_TRUE(await(model->invite(u"b@shop.vn"_s, {})));
    EXPECT_EQ(model->lastInviteUrl(), std::nullopt);
}

TEST_F(TeamViewModelTest, ChangesReloadAndCallBackButAResendDoesNeither)
{
    auto model = loaded();
    const TeamMember invited = model->members()[2];
    model->setErrorMessage(u"cũ"_s);
    EXPECT_TRUE(await(model->resendInvite(invited)));
    // The resend is the sole request recorded, which also proves that no reload followed it.
    EXPECT_EQ(service->calls.size(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model->errorMessage(), u"cũ"_s) << "a change does not clear an old message";
    model->clearError();

    const DataScope scope{false, {u"l-b"_s}, {u"c-1"_s}};
    EXPECT_TRUE(await(model->updateMember(invited, {u"g-sale"_s}, {u"orders:view"_s}, scope)));
    // Index 1 is the update because the resend took index 0. It is copied since later requests
    // grow the list, which could invalidate a reference into it.
    const MemoryTeamService::Call update = service->calls[1];
    EXPECT_EQ(update.operation, u"updateMember"_s);
    EXPECT_EQ(update.id, u"m-3"_s);
    EXPECT_EQ(update.groupIds, QStringList{u"g-sale"_s});
    EXPECT_EQ(update.permissions, QStringList{u"orders:view"_s});
    EXPECT_EQ(update.scope, scope);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(await(model->saveGroup(std::nullopt, u"  CSKH \n"_s, {u"orders:view"_s}, scope)));
    // Searched by operation, because the reload after the update has put further requests between
    // the two changes.
    const auto saved = std::find_if(service->calls.cbegin(), service->calls.cend(),
                                    [](const auto& c) { return c.operation == u"saveGroup"_s; });
    ASSERT_NE(saved, service->calls.cend());
    EXPECT_EQ(saved->name, u"CSKH"_s);
    EXPECT_EQ(saved->groupId, std::nullopt);
    EXPECT_EQ(saved->scope, scope);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(service->count(u"teamMembers"_s), 2) << "both changes reloaded";
}

TEST_F(TeamViewModelTest, ARemovedMemberLeavesAtOnceAndADeletedGroupBeforeTheReload)
{
    auto model = loaded();
    // The member is taken out of the model's own list and its row model, so three rows become two
    // although no members request is sent.
    EXPECT_TRUE(await(model->remove(model->members()[1])));
    EXPECT_EQ(model->members().size(), 2);
    EXPECT_EQ(model->membersModel()->rowCount(), 2);
    EXPECT_EQ(service->count(u"teamMembers"_s), 0) << "no reload";
    EXPECT_EQ(changes, 1);

    // Holding the reload freezes deleteGroup halfway. The group already being gone at that moment
    // shows that the model removed it itself, not that a fresh reply lacked it.
    service->held = {u"teamMembers"_s};
    auto deletion = model->deleteGroup(model->groups()[1]);
    ASSERT_EQ(service->waiting(u"teamMembers"_s), 1) << "the reload has started";
    EXPECT_EQ(model->groups().size(), 1);
    EXPECT_EQ(model->groupsModel()->rowCount(), 1);
    service->release(u"teamMembers"_s);
    EXPECT_TRUE(await(std::move(deletion)));
    EXPECT_EQ(changes, 2);
}

TEST_F(TeamViewModelTest, AFailedChangeLeavesItsTextAndItsReportAndNothingElse) {
    auto model = loaded();
    // A copy taken before the attempt, to prove that a failed removal leaves the list untouched.
    // The row must go only after the service has agreed.
    const QList<TeamMember> before = model->members();
    service->failing = {u"removeMember"_s};
    fakes::ReportCapture reports;
    EXPECT_FALSE(await(model->remove(before[1])));
    EXPECT_EQ(model->errorMessage(), u"Không được: removeMember"_s);
    EXPECT_EQ(model->members(), before);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"TeamViewModel.remove"_s);

    // Cut short by a cancellation: no text, and no outcome for the caller.
    model->clearError();
    service->held = {u"deleteGroup"_s};
    // Stays empty unless co_await hands back a value, so a cancelled change can be told apart from
    // one that returned false.
    std::optional<bool> result;
    bool ended = false;
    {
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            const auto end = qScopeGuard([&] { ended = true; });
            result = co_await model->deleteGroup(model->groups()[1]);
        });
    }
    ASSERT_TRUE(marovelle::testing::spinUntil([&] { return ended; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(model->hasError());
}

// The result speaks for the change, not for the reload after it. The update was accepted, so it
// returns true and the callback runs, while the failed reload shows up only in the error message.
TEST_F(TeamViewModelTest, AnUpdateWhoseReloadFailsStillSucceeds)
{
    auto model = loaded();
    service->failing = {u"teamMembers"_s};
    EXPECT_TRUE(await(model->updateMember(model->members()[1], {}, {}, {})));
    EXPECT_EQ(model->errorMessage(), u"Không được: teamMembers"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(TeamViewModelTest, GroupRowsCountTheirPeopleAndSummariseTheirScope)
{
    auto model = loaded();
    const struct {
        const char* name;
        DataScope scope;
        QString text;
    } cases[] = {
        {"all customers, labels or not", {true, {u"l-a"_s}, {}}, u"Tất cả khách hàng"_s},
        {"no labels", {false, {}, {u"c-1"_s}}, u"Khách chưa có nhãn"_s},
        {"only unknown labels", {false, {u"l-x"_s}, {}}, u"Khách chưa có nhãn"_s},
        {"known labels in the scope's order", {false, {u"l-b"_s, u"l-x"_s, u"l-a"_s}, {}},
         u"Khách chưa có nhãn + Sỉ, VIP"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model->scopeText(c.scope), c.text);
    }
    EXPECT_EQ(model->memberCount(model->groups()[0]), 2);
    EXPECT_EQ(model->memberCount(model->groups()[1]), 2) << "the invitation counts";
    const QModelIndex sale = model->groupsModel()->index(1);
    EXPECT_EQ(sale.data(TeamGroupListModel::MemberCountRole).toInt(), 2);
    EXPECT_EQ(sale.data(TeamGroupListModel::ScopeTextRole).toString(), u"Khách chưa có nhãn"_s);
    EXPECT_EQ(model->membersModel()->index(0).data(TeamMemberListModel::IsOwnerRole).toBool(), true);
    EXPECT_EQ(model->membersModel()->index(2).data(TeamMemberListModel::DisplayNameRole).toString(),
              u"m-3@shop.vn"_s);
}

TEST(TeamRules, EmailsAndSwitches)
{
    const struct {
        const char* text;
        bool valid;
    } emails[] = {
        {"a@b.c", true},       {" \ta@b.vn\t ", true}, {"", false},         {"a@b", false},
        {"a b@c.vn", false},   {"a@@b.vn", false},     {"a@b@c.vn", false}, {"@b.vn", false},
        {"a@b.vn\n", false},   {"a@.vn", false},       {"a@b.", false},     {"an\u00a0h@b.vn", false},
    };
    for (const auto& e : emails) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(teamrules::validEmail(QString::fromUtf8(e.text)), e.valid);
    }

    const QStringList start{u"a"_s};
    EXPECT_EQ(teamrules::switched(teamrules::switched(start, u"b"_s, true), u"b"_s, false), start);
    EXPECT_EQ(teamrules::switched(start, u"a"_s, true), start);
    EXPECT_EQ(teamrules::switched({u"a"_s, u"b"_s, u"a"_s}, u"a"_s, false), QStringList{u"b"_s});

    // Labels [C] → C, A → A; all customers on and off keeps the choice.
    DataScope scope{false, {u"C"_s}, {u"c-9"_s}};
    scope = teamrules::withLabel(scope, u"A"_s, true);
    EXPECT_EQ(scope.labelIds, (QStringList{u"C"_s, u"A"_s}));
    scope = teamrules::withLabel(scope, u"C"_s, false);
    EXPECT_EQ(scope, (DataScope{false, {u"A"_s}, {u"c-9"_s}}));
}

} // namespace
