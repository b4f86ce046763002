/*
 * Pins down how the team records are decoded, compared, hashed, grouped and encoded, without any
 * service involved. Most tests feed a small JSON text through the decoder and look at the
 * resulting record. Decoding is lenient for a member's optional fields, which fall back to
 * defaults, but strict about its id. A report capture is used where the decoder is expected to
 * warn about what it dropped.
 */
#include "fakes/reportcapture.h"
#include "team/permissiondef.h"
#include "team/teammember.h"
#include "testsupport.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Throws DecodingError when the record as a whole cannot be decoded, as with a missing id.
TeamMember member(const QByteArray& json)
{
    return json::decode<TeamMember>(json);
}

TEST(TeamRecords, AMemberHoldingOnlyAnIdTakesEveryDefault)
{
    const TeamMember m = member(R"({"id":"m1"})");
    EXPECT_EQ(m.id, u"m1"_s);
    EXPECT_EQ(m.userId, std::nullopt);
    EXPECT_EQ(m.email, u""_s);
    EXPECT_EQ(m.status, u"active"_s);
    EXPECT_TRUE(m.groupIds.isEmpty());
    EXPECT_TRUE(m.groups.isEmpty());
    EXPECT_TRUE(m.permissions.isEmpty());
    EXPECT_EQ(m.dataScope, DataScope{});
    EXPECT_EQ(m.user, std::nullopt);
    EXPECT_EQ(m.inviteUrl, std::nullopt);
    EXPECT_EQ(m.displayName(), u""_s);
    EXPECT_FALSE(m.isInvited());
}

TEST(TeamRecords, OddFieldsFallBackToTheirDefaults)
{
    // A scope that is missing or not an object becomes the default one. Inside an object each
    // field stands alone: with all_customers given as 1 the flag is false, since a number is not a
    // boolean, while the label "a" and the customer "c" are kept.
    const struct {
        const char* name;
        QByteArray json;
        DataScope scope;
    } cases[] = {
        {"null scope", R"({"id":"m","data_scope":null})", {}},
        {"an array as scope", R"({"id":"m","data_scope":[]})", {}},
        {"no scope", R"({"id":"m"})", {}},
        {"a string as flag", R"({"id":"m","data_scope":{"all_customers":"yes"}})", {}},
        {"one bad field keeps the others",
         R"({"id":"m","data_scope":{"all_customers":1,"label_ids":["a"],"customer_ids":["c"]}})",
         {false, {u"a"_s}, {u"c"_s}}},
        {"a full scope", R"({"id":"m","data_scope":{"all_customers":true,"label_ids":["b","a"],"customer_ids":[]}})",
         {true, {u"b"_s, u"a"_s}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(member(c.json).dataScope, c.scope);
    }

    // Every field but the id has the wrong type, and the member still decodes. A list with a wrong
    // element, such as [1], ends up empty as a whole.
    const TeamMember odd = member(
        R"({"id":"m","user_id":7,"email":false,"status":null,"group_ids":"g","permissions":[1],"invite_url":3})");
    EXPECT_EQ(odd.userId, std::nullopt);
    EXPECT_EQ(odd.email, u""_s);
    EXPECT_EQ(odd.status, u"active"_s);
    EXPECT_TRUE(odd.groupIds.isEmpty());
    EXPECT_TRUE(odd.permissions.isEmpty());
    EXPECT_EQ(odd.inviteUrl, std::nullopt);
}

TEST(TeamRecords, APersonWithAMistypedFieldIsNoPerson)
{
    const TeamMember m = member(R"({"id":"m","email":"an@shop.vn","user":{"id":"u1","display_name":42}})");
    // The mistyped name discards the whole person, id included, so the display name falls back to
    // the e-mail.
    EXPECT_EQ(m.user, std::nullopt);
    EXPECT_EQ(m.displayName(), u"an@shop.vn"_s);

    const TeamMember named = member(R"({"id":"m","email":"an@shop.vn","user":{"display_name":" ","photo_url":null}})");
    // A person needs no id, and a null photo does no harm.
    ASSERT_TRUE(named.user);
    EXPECT_EQ(named.displayName(), u" "_s) << "a blank name is still a name";
    EXPECT_EQ(member(R"({"id":"m","email":"an@shop.vn","user":{"display_name":""}})").displayName(), u"an@shop.vn"_s);
}

TEST(TeamRecords, OnlyTheExactStatusInvitedIsAnInvitation)
{
    // The comparison is exact, so a capital letter is enough to make the status something else.
    EXPECT_TRUE(member(R"({"id":"m","status":"invited"})").isInvited());
    EXPECT_FALSE(member(R"({"id":"m","status":"Invited"})").isInvited());
    EXPECT_FALSE(member(R"({"id":"m","status":"active"})").isInvited());
}

TEST(TeamRecords, ABadGroupOfAMemberIsDroppedWithOneWarning)
{
    // Has to exist before decoding starts, because the warning is raised during it.
    fakes::ReportCapture reports;
    const TeamMember m = member(
        R"({"id":"m","groups":[{"id":"g1","name":"Sale"},{"name":"no id"},7,{"id":"g2","is_system":true}]})");
    // Four entries came in. The one without an id and the bare 7 are dropped, while g2 stays
    // although it has no name.
    ASSERT_EQ(m.groups.size(), 2);
    EXPECT_EQ(m.groups[0].name, u"Sale"_s);
    EXPECT_TRUE(m.groups[1].isSystem);
    // One warning covers the whole list and carries the number dropped, so two bad entries do not
    // give two warnings.
    ASSERT_EQ(reports.warnings().size(), 1);
    EXPECT_EQ(reports.warnings()[0].message, u"Bỏ qua 2 phần tử không giải mã được"_s);
    EXPECT_EQ(reports.warnings()[0].extras.value(u"key"_s), u"groups"_s);

    // The id is the one field without a fallback.
    EXPECT_THROW(member(R"({"email":"x@y.vn"})"), DecodingError);
}

// Records hash by id alone and compare over every field: two versions of one record hash alike and still
// differ, so a hashed set holds both.
template<typename Record>
void expectHashedByIdAlone(const Record& a, const Record& b)
{
    // The records must differ, or the equal hashes below would prove nothing.
    EXPECT_NE(a, b);
    // A second seed shows that the seed is passed on to the id's hash in the same way for both
    // records.
    for (size_t seed : {size_t(0), size_t(42)})
        EXPECT_EQ(qHash(a, seed), qHash(b, seed)) << seed;
    EXPECT_EQ(qHash(a), qHash(a.id));
    // Equal hashes put both records in the same bucket, where only the comparison keeps them
    // apart; a true duplicate collapses to one.
    EXPECT_EQ(QSet<Record>({a, b}).size(), 2);
    EXPECT_EQ(QSet<Record>({a, a}).size(), 1);
}

TEST(TeamRecords, RecordsOfTheSameIdHashAlikeButDiffer)
{
    const TeamGroup group{u"g"_s, u"Sale"_s, {}, {}, false};
    // Each row changes a single field of the group above, so a field left out of the comparison
    // fails under its own name.
    const struct {
        const char* name;
        TeamGroup other;
    } groups[] = {
        {"name", {u"g"_s, u"CSKH"_s, {}, {}, false}},
        {"permissions", {u"g"_s, u"Sale"_s, {u"orders.view"_s}, {}, false}},
        {"scope", {u"g"_s, u"Sale"_s, {}, DataScope{true, {}, {}}, false}},
        {"system flag", {u"g"_s, u"Sale"_s, {}, {}, true}},
    };
    for (const auto& c : groups) {
        SCOPED_TRACE(c.name);
        expectHashedByIdAlone(group, c.other);
    }

    // The rows below repeat this id and change or add one thing each.
    const TeamMember person = member(R"({"id":"m","email":"an@tiembanh.vn"})");
    const struct {
        const char* name;
        QByteArray json;
    } members[] = {
        {"e-mail", R"({"id":"m","email":"an2@tiembanh.vn"})"},
        {"status", R"({"id":"m","email":"an@tiembanh.vn","status":"invited"})"},
        {"groups", R"({"id":"m","email":"an@tiembanh.vn","group_ids":["g"]})"},
        {"account", R"({"id":"m","email":"an@tiembanh.vn","user":{"id":"u","display_name":"An"}})"},
    };
    for (const auto& c : members) {
        SCOPED_TRACE(c.name);
        expectHashedByIdAlone(person, member(c.json));
    }
    EXPECT_NE(qHash(group), qHash(TeamGroup{u"h"_s, u"Sale"_s, {}, {}, false})) << "another id hashes apart";
}

TEST(TeamRecords, TheCatalogGroupsByFirstSeenSection)
{
    const QList<PermissionDef> catalog{{u"a"_s, u"A"_s, u"G1"_s},
                                       {u"b"_s, u"B"_s, u"G2"_s},
                                       {u"c"_s, u"C"_s, u"G1"_s},
                                       {u"d"_s, u"D"_s, u""_s},
                                       {u"e"_s, u"E"_s, u"g1"_s}};
    const QList<PermissionSection> sections = PermissionSection::sections(catalog);
    // Entries a and c share G1 although b stands between them, so c joins the first section
    // instead of opening another. G2, the empty name and g1 make up the other three.
    ASSERT_EQ(sections.size(), 4);
    EXPECT_EQ(sections[0], (PermissionSection{u"G1"_s, {catalog[0], catalog[2]}}));
    EXPECT_EQ(sections[1], (PermissionSection{u"G2"_s, {catalog[1]}}));
    // Entries without a section name get a section of their own, placed where the first of them
    // appeared.
    EXPECT_EQ(sections[2].group, u""_s);
    EXPECT_EQ(sections[3].group, u"g1"_s) << "case counts";
    EXPECT_TRUE(PermissionSection::sections({}).isEmpty());

    // "Quản lý" written with a combining accent and precomposed is one section.
    const QList<PermissionDef> spellings{{u"x"_s, u"X"_s, u"Qua\u0309n ly\u0301"_s}, {u"y"_s, u"Y"_s, u"Quản lý"_s}};
    // The decomposed spelling has nine UTF-16 units and the precomposed one seven, so comparing
    // the strings as they are would give two sections.
    EXPECT_EQ(PermissionSection::sections(spellings).size(), 1);
}

TEST(TeamRecords, TheDefaultScopeEncodesEveryKey)
{
    // Default values are written out as false and empty arrays, so a receiver does not have to
    // tell a missing key from an empty one.
    EXPECT_EQ(json::encodeValue(DataScope{}),
              QJsonValue(QJsonObject{{u"all_customers"_s, false},
                                     {u"label_ids"_s, QJsonArray{}},
                                     {u"customer_ids"_s, QJsonArray{}}}));
}

TEST(TeamRecords, AnInvitationLinkMustBeText)
{
    EXPECT_EQ(json::decode<InviteResult>(R"({"invite_url":"https://x.vn/i/1"})").inviteUrl, u"https://x.vn/i/1"_s);
    EXPECT_EQ(json::decode<InviteResult>(R"({"invite_url":null})").inviteUrl, std::nullopt);
    EXPECT_EQ(json::decode<InviteResult>("{}").inviteUrl, std::nullopt);
    // Stricter than the link inside a member, where a number quietly becomes nullopt; here only
    // null or a missing key does.
    EXPECT_THROW(json::decode<InviteResult>(R"({"invite_url":5})"), DecodingError);
}

} // namespace
