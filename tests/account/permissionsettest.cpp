/*
 * Checks how PermissionSet::compute turns a workspace, the signed-in profile and the member list
 * into a set of rights, and how can() then answers for single slugs. Ownership is decided by the
 * workspace's owner id and gives everything. Otherwise the rights come from the user's first entry
 * in the member list, as the union of its own slugs and those of its groups. The last test runs
 * the same computation on the scripted login and member replies.
 */
#include "account/permission.h"
#include "account/permissionset.h"
#include "fakes/corereplies.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Always creates a user object, even when the id is nullopt. An entry with no user at all is a
// different case, which the table builds directly as a MemberInfo.
MemberInfo member(std::optional<QString> id, std::optional<QList<QString>> permissions = std::nullopt,
                  std::optional<QList<MemberInfo::Group>> groups = std::nullopt)
{
    return MemberInfo{MemberInfo::User{std::move(id)}, std::move(permissions), std::move(groups)};
}

MemberInfo::Group group(QList<QString> permissions)
{
    return MemberInfo::Group{std::move(permissions)};
}

// The signed-in user for every row of the table; ids are compared with "u-lan" exactly, including
// letter case.
const Profile me{u"u-lan"_s, u"lan@x.vn"_s, std::nullopt, std::nullopt};

TEST(PermissionSet, OwnerMemberAndGroups)
{
    const Workspace owned{u"w"_s, u"A"_s, u"u-lan"_s};
    const Workspace others{u"w"_s, u"A"_s, u"u-boss"_s};
    // With no owner id nobody counts as the owner, so compute falls back to searching the members.
    const Workspace noOwner{u"w"_s, u"A"_s, std::nullopt};
    const Workspace ownerInOtherCase{u"w"_s, u"A"_s, u"U-LAN"_s};
    const QList<MemberInfo> lanDirect{member(u"u-lan"_s, QList<QString>{u"inbox:view"_s})};

    // The expected set reads as {holds everything, slugs}. For an owner the slug part stays empty
    // even when the member list names some slugs. In the row with three groups, "orders:view"
    // occurs three times and appears once in the result, and the group without a permission list
    // adds nothing.
    const struct {
        const char* name;
        Workspace workspace;
        QList<MemberInfo> members;
        PermissionSet expected;
    } cases[] = {
        {"owner with an empty member list", owned, {}, {true, {}}},
        {"owner absent from the members", owned, {member(u"u-x"_s, QList<QString>{u"chat:use"_s})}, {true, {}}},
        {"owner listed with few slugs still holds all", owned, lanDirect, {true, {}}},
        {"no owner id: member search", noOwner, lanDirect, {false, {u"inbox:view"_s}}},
        {"owner id in other letter case is not the owner", ownerInOtherCase, lanDirect, {false, {u"inbox:view"_s}}},
        {"empty member list", others, {}, {false, {}}},
        {"user not among the members", others, {member(u"u-x"_s, QList<QString>{u"chat:use"_s})}, {false, {}}},
        {"member id in other letter case does not match", others, {member(u"U-LAN"_s, QList<QString>{u"chat:use"_s})},
         {false, {}}},
        {"entries without user or id are skipped",
         others,
         {MemberInfo{std::nullopt, QList<QString>{u"members:manage"_s}, std::nullopt},
          member(std::nullopt, QList<QString>{u"groups:manage"_s}), member(u"u-lan"_s, QList<QString>{u"chat:use"_s})},
         {false, {u"chat:use"_s}}},
        {"the first entry of the user wins",
         others,
         {member(u"u-lan"_s, QList<QString>{u"inbox:view"_s}), member(u"u-lan"_s, QList<QString>{u"orders:manage"_s})},
         {false, {u"inbox:view"_s}}},
        {"member without permissions or groups", others, {member(u"u-lan"_s)}, {false, {}}},
        {"own slugs plus every group's, duplicates once",
         others,
         {member(u"u-lan"_s, QList<QString>{u"inbox:view"_s, u"orders:view"_s},
                 QList<MemberInfo::Group>{group({u"orders:view"_s, u"orders:manage"_s}), MemberInfo::Group{},
                                          group({u"orders:view"_s, u"contacts:view"_s})})},
         {false, {u"inbox:view"_s, u"orders:view"_s, u"orders:manage"_s, u"contacts:view"_s}}},
        {"groups only", others, {member(u"u-lan"_s, std::nullopt, QList<MemberInfo::Group>{group({u"chat:use"_s})})},
         {false, {u"chat:use"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PermissionSet::compute(c.workspace, me, c.members), c.expected);
    }
}

TEST(PermissionSet, CanIsExactForMembersAndEverythingForTheOwner)
{
    const PermissionSet owner{true, {}};
    const PermissionSet member{false, {u"inbox:view"_s, u"orders:manage"_s}};
    // A default-constructed set grants nothing, so a session whose rights are not computed yet
    // starts closed.
    const PermissionSet nobody;

    // The last two slugs are an unknown one and a null view: the owner's answer does not depend on
    // the slug being known.
    for (const QStringView slug : {Permission::inboxView, Permission::inboxReply, QStringView(u"groups:manage"),
                                   QStringView(u"anything:else"), QStringView()}) {
        EXPECT_TRUE(owner.can(slug));
        EXPECT_FALSE(nobody.can(slug));
    }
    EXPECT_TRUE(member.can(Permission::inboxView));
    EXPECT_TRUE(member.can(u"orders:manage"));
    EXPECT_FALSE(member.can(Permission::inboxReply));
    // Slugs are matched as they stand: neither letter case nor a trailing space is forgiven.
    EXPECT_FALSE(member.can(u"Inbox:View"));
    EXPECT_FALSE(member.can(u"inbox:view "));
    // Pins the constants to the text the service uses; a typo in one of them would otherwise hide
    // behind tests that use the same constant on both sides.
    EXPECT_EQ(Permission::inboxView, u"inbox:view");
    EXPECT_EQ(Permission::inboxReply, u"inbox:reply");
}

// The scripted core replies describe the session the other features' tests start from.
TEST(PermissionSet, TheScriptedTeamWorkspaceGivesDirectAndGroupSlugs)
{
    const LoginResponse login = fakes::CoreReplies::login();
    // The list order of the scripted workspaces matters: index 1 is the one where the user is an
    // ordinary member, and index 0 below is the one that gives full rights with the very same
    // member list.
    const PermissionSet team = PermissionSet::compute(login.workspaces[1], login.user, fakes::CoreReplies::members());
    EXPECT_EQ(team, (PermissionSet{false, {u"inbox:view"_s, u"inbox:reply"_s, u"orders:view"_s, u"orders:manage"_s}}));
    EXPECT_TRUE(PermissionSet::compute(login.workspaces[0], login.user, fakes::CoreReplies::members()).all);
}

} // namespace
