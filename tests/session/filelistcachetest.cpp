/*
 * Exercises FileListCache against real files in a temporary folder, so the tests check both what
 * the cache returns and what it leaves on disk. Row stands in for cached data: lists of it go
 * through save or saveLater, and come back through load, which yields an empty optional when
 * nothing readable is there. Keys become file names by a lossy mapping, which the first test
 * checks alone and a later one through two colliding keys. The last two tests cover overlapping
 * writers and the queue behind saveLater, where the order of calls decides what remains.
 */
#include "foundation/filelistcache.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

// The element type of the cached lists. fields() ties JSON names to members for both directions,
// and the defaulted comparison lets a test compare whole lists. An empty unreadCount is left out
// of the JSON, and an absent one reads back as empty.
struct Row {
    QString id;
    QString lastMessage;
    QDateTime at;
    std::optional<int> unreadCount;
    bool operator==(const Row&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Row::id), json::field("lastMessage", &Row::lastMessage),
                          json::field("at", &Row::at), json::field("unreadCount", &Row::unreadCount)};
    }
};

// Falls on a whole second because the cache drops milliseconds; with a fraction, a loaded row
// would no longer equal the saved one.
const QDateTime someTime = QDateTime::fromSecsSinceEpoch(1714566896, Qt::UTC);

// Owner, group and other bits only (Qt repeats the owner bits as "user" bits).
QFileDevice::Permissions shared(QFileDevice::Permissions p)
{
    // A file its owner may read and write reports 0x6600 in Qt; the mask leaves 0x6000, which
    // equals ReadOwner | WriteOwner. Any group or other bit survives the mask and makes the
    // comparison fail.
    return p & QFileDevice::Permissions(0x7077);
}

class FileListCacheTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Lies two levels below the temporary root, and the fixture does not create it. Tests
    // construct the cache first, since writeFile needs the folder to exist.
    QString folder() const { return root.path() + u"/caches/Marovelle"_s; }
    // Gives empty bytes for a file that cannot be opened as well as for an empty one, so compare
    // it with non-empty content when the file must exist.
    QByteArray fileBytes(const QString& name) const
    {
        QFile file(folder() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncates an existing file. The bytes are flushed when the QFile goes out of scope, so a
    // load right after the call sees them. A failed ASSERT_TRUE leaves this helper only, not the
    // calling test.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST(FileListCacheNames, KeysBecomeSafeFileNames)
{
    // Letters, digits, combining marks, "-" and "_" stay, and other characters become one "_"
    // each. The six dots and slashes that open "../../etc/passwd" thus give six underscores, and
    // no path separator is left to lead out of the folder.
    const struct {
        const char16_t* key;
        const char16_t* file;
    } cases[] = {
        {u"inbox-6651f0a2c9e77b0012ab34cd", u"inbox-6651f0a2c9e77b0012ab34cd.json"},
        {u"chat-abc_DEF-123", u"chat-abc_DEF-123.json"},
        {u"session", u"session.json"},
        {u"", u".json"},
        {u"../../etc/passwd", u"______etc_passwd.json"},
        {u"inbox-a/b", u"inbox-a_b.json"},
        {u"chat-a.b:c d", u"chat-a_b_c_d.json"},
        {u"internal-Tiệm Hoa Đào", u"internal-Tiệm_Hoa_Đào.json"},
        {u"chat-e\u0301", u"chat-e\u0301.json"},   // a letter with a combining accent stays whole
        {u"chat-\U0001F600x", u"chat-_x.json"},     // an emoji is one character, one "_"
        {u"chat-٣٤", u"chat-٣٤.json"},             // digits of another script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(FileListCache::fileNameFor(QString::fromUtf16(c.key)), QString::fromUtf16(c.file));
    }
}

TEST_F(FileListCacheTest, RoundTripKeepsFieldNamesAndWholeSeconds)
{
    FileListCache cache(folder());
    const QDateTime at = QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC);
    const QList<Row> rows{{u"c1"_s, u"Chào shop"_s, at, 3}, {u"c2"_s, u"Cảm ơn"_s, at, std::nullopt}};
    cache.save(rows, u"inbox-w1"_s);

    // Compares exact bytes, which pins the stored format: compact JSON, keys in alphabetical order
    // rather than the order of fields(), UTC times ending in "Z", and no entry for the empty
    // count.
    EXPECT_EQ(fileBytes(u"inbox-w1.json"_s),
              QByteArray(R"([{"at":"2024-05-01T12:34:56Z","id":"c1","lastMessage":"Chào shop","unreadCount":3},)"
                         R"({"at":"2024-05-01T12:34:56Z","id":"c2","lastMessage":"Cảm ơn"}])"));

    const auto loaded = cache.load<QList<Row>>(u"inbox-w1"_s);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2);
    EXPECT_EQ(loaded->at(0).at, at.addMSecs(-789)); // fractions of a second do not survive the cache
    EXPECT_EQ(loaded->at(1).unreadCount, std::nullopt);
}

TEST_F(FileListCacheTest, UnreadableEntriesReadAsAbsentAndStay)
{
    FileListCache cache(folder());
    // The two date cases are valid JSON of the right shape, so they fail on the time alone:
    // loading wants whole seconds and a zone, as save writes them.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"another shape", R"({"rows":[]})"},
        {"not JSON", "{{{"},
        {"fractional date", R"([{"id":"c1","lastMessage":"x","at":"2024-05-01T12:34:56.250Z"}])"},
        {"date without zone", R"([{"id":"c1","lastMessage":"x","at":"2024-05-01T12:34:56"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(u"inbox-w1.json"_s, c.content);
        EXPECT_EQ(cache.load<QList<Row>>(u"inbox-w1"_s), std::nullopt);
        // Loading must not delete or rewrite what it cannot read.
        EXPECT_EQ(fileBytes(u"inbox-w1.json"_s), c.content);
    }
    EXPECT_EQ(cache.load<QList<Row>>(u"missing"_s), std::nullopt);
}

TEST_F(FileListCacheTest, KeysThatDifferOnlyInReplacedCharactersShareAFile)
{
    FileListCache cache(folder());
    // Both keys map to chat-a_b.json, so the second save replaces the first and either key then
    // reads the "second" row.
    cache.save(QList<Row>{{u"first"_s, {}, someTime, {}}}, u"chat-a.b"_s);
    cache.save(QList<Row>{{u"second"_s, {}, someTime, {}}}, u"chat-a_b"_s);
    const auto loaded = cache.load<QList<Row>>(u"chat-a.b"_s);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->value(0).id, u"second"_s);

    cache.remove(u"chat-a.b"_s);
    EXPECT_EQ(cache.load<QList<Row>>(u"chat-a_b"_s), std::nullopt);
    cache.remove(u"chat-a.b"_s); // removing a missing entry is no failure
}

TEST_F(FileListCacheTest, FolderAndFilesArePrivateToTheUser)
{
    FileListCache cache(folder());
    // An empty list is still a value and creates the file whose permissions are checked below.
    cache.save(QList<Row>{}, u"session"_s);
    EXPECT_EQ(shared(QFile::permissions(folder())),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(shared(QFile::permissions(folder() + u"/session.json"_s)),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Replacing the file keeps it private.
    cache.save(QList<Row>{{u"x"_s, {}, someTime, {}}}, u"session"_s);
    EXPECT_EQ(shared(QFile::permissions(folder() + u"/session.json"_s)),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileListCacheTest, RemoveAllDeletesEverythingInTheFolder)
{
    FileListCache cache(folder());
    cache.removeAll(); // empty folder: nothing to do
    cache.save(QList<Row>{}, u"session"_s);
    // The empty key gives ".json", a hidden name on Unix, which is why the listing below asks for
    // hidden entries too.
    cache.save(QList<Row>{}, u""_s);
    writeFile(u"notes.txt"_s, "not ours");
    ASSERT_TRUE(QDir(folder()).mkpath(u"nested/deeper"_s));
    writeFile(u"nested/deeper/file.json"_s, "[]");

    cache.removeAll();
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    FileListCache missing(root.path() + u"/gone"_s);
    // Deleted after construction, so the folder is gone even if the constructor made it.
    QDir(root.path() + u"/gone"_s).removeRecursively();
    missing.removeAll(); // a missing folder is no failure either
    EXPECT_EQ(missing.load<QList<Row>>(u"session"_s), std::nullopt);
}

TEST_F(FileListCacheTest, ConcurrentSavesOfOneKeyLeaveOneWholeValue)
{
    FileListCache cache(folder());
    // Each list holds 400 rows with 200 characters of filler, over 80,000 bytes in the file, which
    // gives overlapping writes room to mix. The tag in the ids tells the two lists apart.
    auto rowsOf = [](const QString& tag) {
        QList<Row> rows;
        for (int i = 0; i < 400; ++i)
            rows.append({tag + QString::number(i), QString(200, u'x'), someTime, i});
        return rows;
    };
    const QList<Row> a = rowsOf(u"a"_s);
    const QList<Row> b = rowsOf(u"b"_s);
    QList<QFuture<void>> writers;
    for (int round = 0; round < 8; ++round) {
        writers.append(QtConcurrent::run([&] { cache.save(a, u"chat-1"_s); }));
        writers.append(QtConcurrent::run([&] { cache.save(b, u"chat-1"_s); }));
        writers.append(QtConcurrent::run([&] {
            const auto seen = cache.load<QList<Row>>(u"chat-1"_s);
            // An empty result is allowed, since a reader may run before the first save has
            // finished.
            if (seen) {
                EXPECT_TRUE(*seen == a || *seen == b);
            }
        }));
    }
    // The tasks hold references to the cache and both lists, so they must end before the test
    // returns.
    for (auto& writer : writers)
        writer.waitForFinished();
    const auto loaded = cache.load<QList<Row>>(u"chat-1"_s);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == a || *loaded == b);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary files left
}

// Saves that do not wait (an open chat's refreshes) land one after the other in the order asked, private to
// the user; whatever comes after them (a load, a save, a removal, the sign-out's removeAll) sees them done.
TEST_F(FileListCacheTest, QueuedSavesLandInOrderBeforeAnythingAfterThem)
{
    FileListCache cache(folder());
    const auto rows = [](int n) { return QList<Row>{{QString::number(n), QString(2000, u'x'), someTime, n}}; };
    for (int i = 0; i < 30; ++i)
        cache.saveLater(rows(i), u"chat-1"_s);
    // No waitForWrites comes first: load itself has to wait for the 30 queued saves, the last of
    // which wrote rows(29).
    EXPECT_EQ(cache.load<QList<Row>>(u"chat-1"_s), rows(29));
    EXPECT_EQ(shared(QFile::permissions(folder() + u"/chat-1.json"_s)),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    cache.saveLater(rows(1), u"chat-2"_s);
    cache.save(rows(2), u"chat-2"_s);
    EXPECT_EQ(cache.load<QList<Row>>(u"chat-2"_s), rows(2));

    cache.saveLater(rows(3), u"chat-3"_s);
    cache.remove(u"chat-3"_s);
    // Without this wait, a queued save landing after the removal could bring the file back
    // unnoticed once the check had passed.
    cache.waitForWrites();
    EXPECT_EQ(cache.load<QList<Row>>(u"chat-3"_s), std::nullopt);

    cache.saveLater(rows(4), u"chat-4"_s);
    cache.removeAll();
    cache.waitForWrites();
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

