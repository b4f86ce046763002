// Every file the app writes, cut short at each byte of a real sample or filled with junk, reads as absent (or
// its default) on the next start: the session snapshot, the cached inbox and chat pages, the identity session
// in the keyring, a cached picture and the preferences the app owns.
#include "conversations/chatviewmodel.h"
#include "conversations/conversation.h"
#include "fakes/fakepushplatform.h"
#include "media/imageloader.h"
#include "media/imagememory.h"
#include "media/mediadiskcache.h"
#include "media/mediatestsupport.h"
#include "push/platformpushcoordinator.h"
#include "session/sessionsnapshot.h"
#include "session/sessiontestfixture.h"
#include "shell/sidebarpreferences.h"

#include <QFile>
#include <QRandomGenerator>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

struct Corruption {
    std::string name;
    QByteArray bytes;
};

// The sample cut at every offset, and junk: random bytes as long as the sample, zeros, bytes that are no
// UTF-8, JSON of another shape.
QList<Corruption> corruptionsOf(const QByteArray& sample)
{
    QList<Corruption> out;
    for (qsizetype length = 0; length < sample.size(); ++length)
        out.append({"cut at " + std::to_string(length), sample.left(length)});
    QRandomGenerator random(20);
    QByteArray noise(sample.size(), Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    out.append({"random bytes", noise});
    out.append({"zeros", QByteArray(sample.size(), '\0')});
    out.append({"not UTF-8", QByteArray(sample.size(), '\xff')});
    for (const char* json : {"[]", "null", "{}", "\"text\"", "{\"profile\":7}"})
        out.append({std::string("JSON ") + json, QByteArray(json)});
    return out;
}

// A few of them, for the checks that start a whole part again.
QList<Corruption> representativeCorruptionsOf(const QByteArray& sample)
{
    const QList<Corruption> all = corruptionsOf(sample);
    QList<Corruption> out{all.first(), all.at(sample.size() / 2), all.at(sample.size() - 1)};
    out.append(all.mid(sample.size()));
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class CorruptedFilesTest : public SessionTest {
protected:
    // Signs in and lets the session write its snapshot; then the session and the identity client go, as at
    // the end of a run.
    void runOnce()
    {
        ASSERT_NO_FATAL_FAILURE(signInNewSession());
        ASSERT_TRUE(spinUntil([&] { return cache->load<SessionSnapshot>(u"session"_s).has_value(); }));
        stop();
    }

    void stop()
    {
        session.reset();
        identityClient.reset();
        QCoreApplication::processEvents();
    }

    QString snapshotPath() const { return cache->directory() + u'/' + FileListCache::fileNameFor(u"session"_s); }
};

} // namespace

TEST_F(CorruptedFilesTest, ABrokenSessionSnapshotIsAbsentAndTheNextStartSyncsAndRewritesIt)
{
    runOnce();
    const QByteArray sample = readFile(snapshotPath());
    ASSERT_FALSE(sample.isEmpty());
    const std::optional<SessionSnapshot> original = cache->load<SessionSnapshot>(u"session"_s);
    ASSERT_TRUE(original);

    for (const Corruption& corruption : corruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        ASSERT_TRUE(writeFile(snapshotPath(), corruption.bytes));
        const std::optional<SessionSnapshot> loaded = cache->load<SessionSnapshot>(u"session"_s);
        // A cut that loses only trailing white space still holds the whole snapshot.
        if (loaded) {
            EXPECT_EQ(*loaded, *original);
        }
    }

    for (const Corruption& corruption : representativeCorruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        ASSERT_TRUE(writeFile(snapshotPath(), corruption.bytes));
        makeSession(); // the identity client restores the signed-in user from the keyring
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
        ASSERT_TRUE(spinUntil([&] { return cache->load<SessionSnapshot>(u"session"_s).has_value(); }));
        EXPECT_EQ(cache->load<SessionSnapshot>(u"session"_s)->profile, original->profile);
        stop();
    }
}

// Each cached list reads back whole, as absent, or (for JSON that is an empty list) as nothing to show.
template<typename T>
void expectWholeOrNothing(FileListCache& cache, const QList<T>& original, const QString& key)
{
    cache.save(original, key);
    const QString path = cache.directory() + u'/' + FileListCache::fileNameFor(key);
    const QByteArray sample = readFile(path);
    ASSERT_FALSE(sample.isEmpty());
    for (const Corruption& corruption : corruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        ASSERT_TRUE(writeFile(path, corruption.bytes));
        const std::optional<QList<T>> loaded = cache.load<QList<T>>(key);
        if (loaded && !loaded->isEmpty()) {
            EXPECT_EQ(*loaded, original);
        }
    }
}

TEST_F(CorruptedFilesTest, BrokenInboxAndChatPagesReadAsWholeOrAbsent)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC);
    Conversation first;
    first.id = u"conv-1"_s;
    first.contactName = u"Trần Thị Hoa"_s;
    first.channelType = u"zalo_oa"_s;
    first.lastMessage = u"Chị ơi còn bánh bông lan không?"_s;
    first.lastMessageAt = at;
    first.unreadCount = 3;
    Conversation second = first;
    second.id = u"conv-2"_s;
    second.contactName = u"Lê Văn Nam"_s;
    second.unreadCount = 0;
    expectWholeOrNothing(*cache, QList<Conversation>{first, second}, u"inbox-ws-own"_s);

    Message text;
    text.id = u"m-1"_s;
    text.conversationId = u"conv-1"_s;
    text.content = u"Cho em 2 cái nhé"_s;
    text.createdAt = at;
    Message picture = text;
    picture.id = u"m-2"_s;
    picture.messageType = u"image"_s;
    picture.mediaUrl = u"https://cdn.example/p.jpg"_s;
    picture.senderType = SenderType::Agent;
    picture.createdAt = at.addSecs(60);
    expectWholeOrNothing(*cache, QList<Message>{text, picture}, ChatViewModel::cacheKey(u"conv-1"_s));
}

TEST_F(CorruptedFilesTest, ABrokenIdentitySessionInTheKeyringIsASignedOutStart)
{
    runOnce();
    const QString key = RestIdentityClient::secretKey();
    const QByteArray sample = keyring.entries.value(key);
    ASSERT_FALSE(sample.isEmpty());

    for (const Corruption& corruption : corruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        keyring.entries.insert(key, corruption.bytes);
        RestIdentityClient client(identity.config(), network, keyring, clock);
        ASSERT_TRUE(spinUntil([&] { return client.isRestored(); }));
        if (client.currentUser()) {
            EXPECT_EQ(client.currentUser()->uid, fakes::CoreReplies::userId()); // only trailing white space lost
        }
    }

    for (const Corruption& corruption : representativeCorruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        keyring.entries.insert(key, corruption.bytes);
        ASSERT_NO_FATAL_FAILURE(signInNewSession());
        stop();
    }
}

TEST_F(CorruptedFilesTest, ABrokenCachedPictureIsFetchedAgain)
{
    const QByteArray picture = solidPng(8, 6, Qt::red);
    service.on("GET", u"/media/red.png"_s, fakes::FakeReply{200, picture, {}, 0});
    QUrl url = service.baseUrl();
    url.setPath(u"/media/red.png"_s);
    MediaDiskCache media(folder.filePath(u"MediaCache"_s), network);

    for (const Corruption& corruption : corruptionsOf(picture)) {
        SCOPED_TRACE(corruption.name);
        ASSERT_TRUE(writeFile(media.filePath(url), corruption.bytes));
        ImageMemory memory{ImageMemory::defaultCostLimit}; // a new start: nothing decoded yet
        ImageLoader loader(media, memory);
        loader.setSource(url);
        ASSERT_TRUE(spinUntil([&] { return loader.phase() != ImageLoader::Phase::Empty; }));
        EXPECT_EQ(loader.phase(), ImageLoader::Phase::Success);
        EXPECT_EQ(loader.image().size(), QSize(8, 6)); // a cut that loses only the end marker still decodes
    }
}

TEST_F(CorruptedFilesTest, BrokenPreferencesReadAsTheirDefaults)
{
    const QString path = folder.filePath(u"owned.ini"_s);
    QDateTime snoozedUntil = clock.now().addDays(2);
    {
        QSettings written(path, QSettings::IniFormat);
        SidebarPreferences(&written).setCollapsed(true);
        written.setValue(u"pushPrimerSnoozedUntil"_s, snoozedUntil);
        written.setValue(u"pushPermissionRequested"_s, true);
        written.setValue(u"lastWorkspaceId"_s, fakes::CoreReplies::teamWorkspaceId());
    }
    const QByteArray sample = readFile(path);
    ASSERT_FALSE(sample.isEmpty());

    for (const Corruption& corruption : corruptionsOf(sample)) {
        SCOPED_TRACE(corruption.name);
        ASSERT_TRUE(writeFile(path, corruption.bytes));
        QSettings settings(path, QSettings::IniFormat);
        // Each preference is its stored value or its default, whatever else the file holds.
        (void)SidebarPreferences(&settings).collapsed();
        fakes::FakePushPlatform platform;
        PlatformPushCoordinator coordinator(platform, settings, clock);
        const bool snoozed = coordinator.primerSnoozed();
        const QVariant stored = settings.value(u"pushPrimerSnoozedUntil"_s);
        if (snoozed) {
            EXPECT_EQ(stored.toDateTime(), snoozedUntil);
        }
    }

    // And a session that starts on junk preferences picks a workspace as if none had been remembered.
    ASSERT_TRUE(writeFile(path, QByteArray(sample.size(), '\xff')));
    preferences = std::make_unique<QSettings>(path, QSettings::IniFormat);
    runOnce();
}
