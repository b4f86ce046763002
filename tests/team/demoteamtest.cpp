/*
 * Checks that the demo data holds together by running the team service and view model over a fake
 * service seeded with it. The fixture seeds the service first and then builds the team service on
 * the shared client. From there a test either computes a user's permissions from the fetched
 * members, or loads a TeamViewModel and checks both what it shows and how it changes after edits.
 */
#include "account/accountendpoints.h"
#include "account/permissionset.h"
#include "api/apitestfixture.h"
#include "fakes/corereplies.h"
#include "fakes/demo/demoseed.h"
#include "fakes/fakeidentity.h"
#include "fakes/reportcapture.h"
#include "internalchat/internalchatendpoints.h"
#include "team/apiteamservice.h"
#include "team/teamviewmodel.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

class DemoTeam : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoSeed::install(service, identity);
        team = std::make_shared<APITeamService>(*client);
    }

    // Combines the user of the login reply with the member list fetched through the client, so the
    // rights depend on both pieces of demo data.
    PermissionSet rights(const Workspace& workspace)
    {
        const QList<MemberInfo> members = await(accountapi::members(*client, workspace.id));
        return PermissionSet::compute(workspace, fakes::CoreReplies::login().user, members);
    }

    fakes::FakeIdentity identity{service};
    std::shared_ptr<APITeamService> team;
};

TEST_F(DemoTeam, TheTeamKeepsTheTryOutsRights)
{
    const QList<Workspace> workspaces = fakes::CoreReplies::login().workspaces;
    EXPECT_TRUE(rights(workspaces[0]).all);
    const PermissionSet member = rights(workspaces[1]);
    EXPECT_FALSE(member.all);
    EXPECT_EQ(member.granted,
              (QSet<QString>{u"inbox:view"_s, u"inbox:reply"_s, u"orders:view"_s, u"orders:manage"_s}));
}

TEST_F(DemoTeam, TheOwnWorkspaceShowsMembersAnInvitationAndThreeGroups)
{
    fakes::ReportCapture reports;
    TeamViewModel model(team, u"ws-own"_s, u"u-lan"_s, {});
    await(model.load());
    EXPECT_FALSE(model.hasError());
    ASSERT_EQ(model.members().size(), 5);
    EXPECT_TRUE(model.isOwner(model.members()[0]));
    EXPECT_TRUE(model.members()[4].isInvited());
    ASSERT_EQ(model.groups().size(), 3);
    EXPECT_TRUE(model.groups()[0].isSystem);
    EXPECT_EQ(model.catalog().size(), 4);
    EXPECT_EQ(model.labels().size(), 5);
    EXPECT_EQ(model.scopeText(model.groups()[1].dataScope), u"Khách chưa có nhãn + VIP"_s);
    EXPECT_TRUE(reports.entries().isEmpty()) << "nothing of the demo is skipped";

    // Changes stay for the run.
    EXPECT_TRUE(await(model.invite(u"an@tiembanh.vn"_s, {u"g-care"_s})));
    EXPECT_EQ(model.members().size(), 6);
    EXPECT_TRUE(await(model.deleteGroup(model.groups()[2])));
    EXPECT_EQ(model.groups().size(), 2);
    // The last member is the one just invited, with g-care as its only group, so an empty list
    // shows that deleting the group also reached the members already loaded.
    EXPECT_TRUE(model.members().last().groupIds.isEmpty()) << "the deleted group left its members";
    EXPECT_FALSE(await(model.saveGroup(u"g-admin"_s, u"Khác"_s, {}, {})));
    EXPECT_TRUE(model.hasError());
}

// Everyone the internal chats show is a member of the team "Thành viên" lists.
TEST_F(DemoTeam, EveryColleagueOfTheInternalChatsIsAMember)
{
    // The directory request below takes no workspace argument, so the client itself has to be set
    // to the workspace the model uses.
    client->setWorkspace(u"ws-own"_s);
    TeamViewModel model(team, u"ws-own"_s, u"u-lan"_s, {});
    await(model.load());
    QSet<QString> members;
    for (const TeamMember& member : model.members()) {
        // A member without a user id cannot be matched to a colleague and is left out.
        if (member.userId)
            members.insert(*member.userId);
    }
    const QList<DirectoryUser> colleagues = await(internalchatapi::directory(*client));
    // Without a minimum, an empty directory would pass the loop below with nothing checked.
    ASSERT_GE(colleagues.size(), 3);
    for (const DirectoryUser& user : colleagues)
        EXPECT_TRUE(members.contains(user.id)) << user.name.toStdString();
}

} // namespace
