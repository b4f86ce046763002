/*
 * Pins how login replies, profiles, workspaces and member lists are read from JSON: which gaps are
 * accepted, which fail the whole reply, and how the failure is described. The failing tables go
 * through failureOf, which turns a decoding error into the text used in reports, so path and
 * reason are compared as one string. The remaining tests write the records back under both key
 * styles and check that equality and hashing of workspaces take in the optional owner.
 */
#include "account/loginresponse.h"
#include "account/memberinfo.h"
#include "fakes/corereplies.h"
#include "foundation/errorreporting.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Why decoding `json` as T fails, as reports describe it; empty when it decodes.
template<typename T>
QString failureOf(const QByteArray& json, json::Keys keys = json::Keys::SnakeCase)
{
    // Only a DecodingError is turned into text; another exception leaves the helper and fails the
    // test.
    try {
        json::decode<T>(json, keys);
    } catch (const DecodingError& e) {
        return ErrorReporting::describe(e);
    }
    // Reached only when the decode succeeded. No table row expects an empty text, so malformed
    // input that is accepted fails its row.
    return {};
}

TEST(AccountRecords, ARealLoginReplyDecodes)
{
    EXPECT_EQ(json::decode<LoginResponse>(fakes::CoreReplies::loginJson()), fakes::CoreReplies::login());

    // A null display_name, an absent photo_url and a null owner_id all come back as no value.
    const auto minimal = json::decode<LoginResponse>(
        R"({"user":{"id":"u","email":"e@x.vn","display_name":null},"workspaces":[{"id":"w","name":"A","owner_id":null}]})");
    EXPECT_EQ(minimal.user, (Profile{u"u"_s, u"e@x.vn"_s, std::nullopt, std::nullopt}));
    EXPECT_EQ(minimal.workspaces, QList<Workspace>{(Workspace{u"w"_s, u"A"_s, std::nullopt})});
}

// Unlike a lossy list, one bad workspace fails the whole login. Paths count elements from 0 and
// use the field names, so a numeric owner_id in the first workspace reads workspaces[0].ownerId. A
// missing key is joined with a dot to the path of its container, which is empty at the top: hence
// ".workspaces", but "workspaces" when the key is there and null.
TEST(AccountRecords, MalformedAccountRepliesFailAsAWhole)
{
    const struct {
        const char* name;
        QByteArray json;
        QString described;
    } cases[] = {
        {"no workspaces", R"({"user":{"id":"u","email":"e"}})", u".workspaces (keyNotFound)"_s},
        {"workspaces null", R"({"user":{"id":"u","email":"e"},"workspaces":null})",
         u"workspaces (valueNotFound Array<Any>)"_s},
        {"second workspace without name", R"({"user":{"id":"u","email":"e"},"workspaces":[{"id":"a","name":"A"},{"id":"b"}]})",
         u"workspaces[1].name (keyNotFound)"_s},
        {"owner id that is a number", R"({"user":{"id":"u","email":"e"},"workspaces":[{"id":"a","name":"A","owner_id":3}]})",
         u"workspaces[0].ownerId (typeMismatch String)"_s},
        {"profile without email", R"({"user":{"id":"u"},"workspaces":[]})", u"user.email (keyNotFound)"_s},
        {"profile id that is a number", R"({"user":{"id":1,"email":"e"},"workspaces":[]})",
         u"user.id (typeMismatch String)"_s},
        {"photo url that is an object", R"({"user":{"id":"u","email":"e","photo_url":{}},"workspaces":[]})",
         u"user.photoUrl (typeMismatch String)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<LoginResponse>(c.json), c.described);
    }
}

// Optional covers absence, not a wrong type: a missing key gives no value, a number among the
// permissions fails the list. Unknown keys such as "role" are ignored.
TEST(AccountRecords, MemberListsDecodeStrictlyButEveryKeyIsOptional)
{
    const auto members = json::decode<QList<MemberInfo>>(
        R"([{"user":null,"groups":[{"name":"no slugs"}]},{"user":{"email":"x"},"role":"admin"},{"user":{"id":"u"},"permissions":[]}])");
    // Guards the indexing below, which must not run past a shorter list.
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0], (MemberInfo{std::nullopt, std::nullopt, QList<MemberInfo::Group>{MemberInfo::Group{}}}));
    EXPECT_EQ(members[1], (MemberInfo{MemberInfo::User{}, std::nullopt, std::nullopt}));
    // An empty permissions list stays an empty list, distinct from the missing one of the member
    // before.
    EXPECT_EQ(members[2], (MemberInfo{MemberInfo::User{u"u"_s}, QList<QString>{}, std::nullopt}));

    // The root is a list, so paths begin with an index: the 5 after "inbox:view" is
    // [0].permissions[1]. When the root itself has the wrong type the path is empty, and only the
    // space before the bracket remains.
    const struct {
        const char* name;
        QByteArray json;
        QString described;
    } failing[] = {
        {"a permission that is a number", R"([{"permissions":["inbox:view",5]}])", u"[0].permissions[1] (typeMismatch String)"_s},
        {"a user that is a string", R"([{},{"user":"u"}])", u"[1].user (typeMismatch Dictionary<String, Any>)"_s},
        {"a group that is not an object", R"([{"groups":["sales"]}])", u"[0].groups[0] (typeMismatch Dictionary<String, Any>)"_s},
        {"a reply that is not a list", R"({"data":[]})", u" (typeMismatch Array<Any>)"_s},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<QList<MemberInfo>>(c.json), c.described);
    }
}

// The session snapshot stores profiles and workspaces with their field names.
TEST(AccountRecords, ProfilesAndWorkspacesRoundTripThroughOurOwnFiles)
{
    // One profile with every optional set and one with none, so both shapes pass through each key
    // style.
    const Profile full{u"u"_s, u"e@x.vn"_s, u"Lan"_s, u"https://x/p.jpg"_s};
    const Profile bare{u"u"_s, u"e@x.vn"_s, std::nullopt, std::nullopt};
    for (const json::Keys keys : {json::Keys::FieldNames, json::Keys::SnakeCase}) {
        EXPECT_EQ(json::decode<Profile>(json::encode(full, keys), keys), full);
        EXPECT_EQ(json::decode<Profile>(json::encode(bare, keys), keys), bare);
    }
    // Keys are written in alphabetical order, which lets the exact text be compared. A field
    // without a value is left out, not written as null, as the bare profile shows.
    EXPECT_EQ(json::encode(full, json::Keys::FieldNames),
              R"({"displayName":"Lan","email":"e@x.vn","id":"u","photoUrl":"https://x/p.jpg"})");
    EXPECT_EQ(json::encode(bare, json::Keys::FieldNames), R"({"email":"e@x.vn","id":"u"})");

    const QList<Workspace> workspaces{{u"a"_s, u"Tiệm A"_s, u"u"_s}, {u"b"_s, u"Tiệm B"_s, std::nullopt}};
    EXPECT_EQ(json::decode<QList<Workspace>>(json::encode(workspaces, json::Keys::FieldNames), json::Keys::FieldNames),
              workspaces);
    EXPECT_EQ(json::encode(workspaces[0], json::Keys::FieldNames), R"({"id":"a","name":"Tiệm A","ownerId":"u"})");
}

TEST(AccountRecords, WorkspacesCompareAndHashOnEveryField)
{
    const Workspace a{u"w"_s, u"Tiệm A"_s, u"u"_s};
    EXPECT_EQ(a, (Workspace{u"w"_s, u"Tiệm A"_s, u"u"_s}));
    // Both sides take the same seed, as hashes are comparable only under one seed.
    EXPECT_EQ(qHash(a, 7), qHash(Workspace{u"w"_s, u"Tiệm A"_s, u"u"_s}, 7));

    const Workspace renamed{u"w"_s, u"Tiệm B"_s, u"u"_s};
    const Workspace ownerless{u"w"_s, u"Tiệm A"_s, std::nullopt};
    // An owner id that is present but empty, which must not count as having no owner.
    const Workspace emptyOwner{u"w"_s, u"Tiệm A"_s, QString()};
    EXPECT_NE(a, renamed);
    EXPECT_NE(ownerless, emptyOwner);
    // Five values go in and four stay: the second a is a duplicate, while the ownerless and the
    // empty-owner workspace both keep their place.
    QSet<Workspace> set{a, renamed, ownerless, emptyOwner, a};
    EXPECT_EQ(set.size(), 4);
    // Set membership alone would not show this, since equality still separates two values whose
    // hashes collide.
    EXPECT_NE(qHash(ownerless), qHash(emptyOwner));
}

} // namespace
