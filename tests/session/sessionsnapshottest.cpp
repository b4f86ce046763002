/*
 * Checks how a session snapshot survives the cache, and the rules it applies to its own data. The
 * helpers put hand-written JSON into a temporary cache directory and load it as a snapshot, so one
 * complete document, cut or altered for a case, covers missing, mistyped and null values. The
 * later tests build or change snapshots in memory to pin the fallback workspace, the order of
 * permissions and the age limit.
 */
#include "foundation/filelistcache.h"
#include "session/sessionsnapshot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

const QByteArray complete = R"({"profile":{"id":"u1","email":"lan@tiembanh.vn"},)"
                            R"("workspaces":[{"id":"w1","name":"Tiệm A"},{"id":"w2","name":"Tiệm B","ownerId":"u1"}],)"
                            R"("workspaceID":"w2","allPermissions":false,"permissions":["inbox:view"],)"
                            R"("syncedAt":"2024-05-01T12:00:00Z","hasAssistant":true,"hasMisa":false})";

// The bytes are stored as they are, so a bad document gets as far as load, and nullopt means that
// load turned it down.
std::optional<SessionSnapshot> read(const QByteArray& json)
{
    QTemporaryDir dir;
    FileListCache cache(dir.path());
    cache.saveData(json, u"session"_s);
    return cache.load<SessionSnapshot>(u"session"_s);
}

// Cuts one top-level key and its value out of the complete document. Brackets are counted, so
// removing "profile" passes the comma inside its braces and stops after the one behind them. The
// key has to occur in the document, and no string value may hold a comma or a bracket, because the
// scan does not know quotes.
QByteArray without(const char* key)
{
    QByteArray json = complete;
    const QByteArray needle = QByteArray("\"") + key + "\":";
    const qsizetype at = json.indexOf(needle);
    qsizetype end = at + needle.size();
    int depth = 0;
    for (; end < json.size(); ++end) {
        const char c = json[end];
        if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == ',' && depth == 0) {
            ++end;
            break;
        }
    }
    json.remove(at, end - at);
    // Removing the last key, hasMisa, stops at the closing brace and leaves the comma before it,
    // which would make the JSON invalid.
    if (json.endsWith(",}"))
        json.replace(",}", "}");
    return json;
}

} // namespace

TEST(SessionSnapshot, RoundTripsThroughTheCache)
{
    const auto snapshot = read(complete);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->workspace()->id, u"w2"_s);
    EXPECT_EQ(snapshot->permissionSet(), (PermissionSet{false, {u"inbox:view"_s}}));
    EXPECT_EQ(snapshot->hasAssistant, true);
    EXPECT_EQ(snapshot->hasMisa, false);

    QTemporaryDir dir;
    FileListCache cache(dir.path());
    cache.save(*snapshot, u"session"_s);
    EXPECT_EQ(cache.load<SessionSnapshot>(u"session"_s), snapshot);
}

TEST(SessionSnapshot, RequiredAndOptionalKeys)
{
    const struct {
        const char* key;
        bool loads;
    } cases[] = {
        {"profile", false},    {"workspaces", false}, {"allPermissions", false}, {"permissions", false},
        {"syncedAt", false},   {"workspaceID", true}, {"hasAssistant", true},    {"hasMisa", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(read(without(c.key)).has_value(), c.loads) << without(c.key).constData();
    }
    const auto unknownFlags = read(without("hasAssistant"));
    ASSERT_TRUE(unknownFlags);
    EXPECT_EQ(unknownFlags->hasAssistant, std::nullopt); // unknown, not false

    // A wrong type in a required key rejects the whole snapshot, while null in an optional one
    // only means unknown.
    QByteArray mistyped = complete;
    mistyped.replace("\"allPermissions\":false", "\"allPermissions\":\"no\"");
    EXPECT_FALSE(read(mistyped));
    QByteArray nulls = complete;
    nulls.replace("\"hasMisa\":false", "\"hasMisa\":null");
    ASSERT_TRUE(read(nulls));
    EXPECT_EQ(read(nulls)->hasMisa, std::nullopt);
}

TEST(SessionSnapshot, TheChosenWorkspaceFallsBackToTheFirst)
{
    SessionSnapshot snapshot = *read(complete);
    snapshot.workspaceId.reset();
    EXPECT_EQ(snapshot.workspace()->id, u"w1"_s);
    snapshot.workspaceId = u"gone"_s;
    EXPECT_EQ(snapshot.workspace()->id, u"w1"_s);
    snapshot.workspaces.clear();
    EXPECT_EQ(snapshot.workspace(), std::nullopt);
}

TEST(SessionSnapshot, PermissionsAreStoredSorted)
{
    const SessionSnapshot snapshot = SessionSnapshot::make(
        Profile{u"u1"_s, u"a@b.vn"_s, {}, {}}, {}, std::nullopt,
        PermissionSet{false, {u"orders:view"_s, u"chat:use"_s, u"inbox:view"_s}}, QDateTime::currentDateTimeUtc(),
        std::nullopt, std::nullopt);
    EXPECT_EQ(snapshot.permissions, (QList<QString>{u"chat:use"_s, u"inbox:view"_s, u"orders:view"_s}));
}

TEST(SessionSnapshot, StalenessIsStrictlyAfterTheLimit)
{
    SessionSnapshot snapshot;
    snapshot.syncedAt = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // The limit is 900 s and the ages are in milliseconds: 900000 is still fresh, 900001 is stale.
    // Counting in whole seconds would turn 900500 into 900 and miss it.
    const struct {
        qint64 msAfter;
        bool stale;
    } cases[] = {{0, false}, {900000, false}, {900001, true}, {900500, true}, {-60000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msAfter);
        EXPECT_EQ(snapshot.isStale(900, snapshot.syncedAt.addMSecs(c.msAfter)), c.stale);
    }
}
