#include "mediadiskcache.h"

#include "foundation/cancelledorfailed.h"
#include "foundation/threadpool.h"
#include "mediadownload.h"
#include "mediaerror.h"
#include "medialogging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMedia, "marovelle.media")

namespace marovelle {

namespace {

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The backup-exclusion marker (https://bford.info/cachedir/); it is no cached entry.
const QString kCacheTagName = u"CACHEDIR.TAG"_s;
constexpr QByteArrayView kCacheTag = "Signature: 8a477f597d28d172789f06886806bc55\n"
                                     "# This folder holds Marovelle's cached media; backups may skip it.\n";

QFileInfoList entriesOf(const QString& directory)
{
    if (directory.isEmpty()) // no folder: QDir would list the working directory
        return {};
    QDir dir(directory);
    if (!dir.exists())
        return {};
    QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    entries.removeIf([](const QFileInfo& info) { return info.fileName() == kCacheTagName; });
    return entries;
}

std::optional<QByteArray> readEntry(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    // The modification time is the last use, which is what trim() orders by.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return bytes;
}

void writeEntry(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty() || path.isEmpty())
        return;
    QSaveFile file(path); // a reader sees the old complete file or the new one, never a half-written one
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    if (file.commit())
        QFile::setPermissions(path, kPrivateFile);
}

} // namespace

// One GET shared by every caller that asked for the key while it ran.
struct MediaDiskCache::Download {
    bool finished = false;
    QByteArray bytes;
    std::exception_ptr error;
    int nextWaiter = 0;
    std::map<int, Suspension::Completion> waiters;

    void finish()
    {
        finished = true;
        // A woken caller may start another download at once: iterate over a detached copy.
        auto woken = std::exchange(waiters, {});
        for (auto& [id, done] : woken)
            done();
    }
};

MediaDiskCache::MediaDiskCache(QString directory, QNetworkAccessManager& network, qint64 maxDownloadBytes)
    : m_directory(std::move(directory)), m_network(network), m_maxDownloadBytes(maxDownloadBytes)
{
    if (m_directory.isEmpty())
        return;
    // Pictures of customers' conversations: nobody else on the machine may list or read them.
    if (QDir().mkpath(m_directory))
        QFile::setPermissions(m_directory, kPrivateFolder);
    const QString tag = QDir(m_directory).filePath(kCacheTagName);
    if (!QFileInfo::exists(tag)) {
        QFile file(tag);
        if (file.open(QIODevice::WriteOnly))
            file.write(kCacheTag.data(), kCacheTag.size());
    }
}

MediaDiskCache::~MediaDiskCache() = default;

QString MediaDiskCache::defaultDirectory()
{
    // No shared fallback such as the temporary folder: another local user could create the folder there first
    // and read or plant pictures. Without a folder of our own the pictures stay in memory only.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base) || !QFileInfo(base).isWritable())
        return {};
    return QDir(base).filePath(u"MediaCache"_s);
}

QString MediaDiskCache::key(const QUrl& url)
{
    const QString text = url.isValid() ? url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded)
                                       : url.toString(QUrl::FullyEncoded);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString MediaDiskCache::filePath(const QUrl& url) const
{
    if (m_directory.isEmpty())
        return {};
    return QDir(m_directory).filePath(key(url));
}

std::optional<QByteArray> MediaDiskCache::cachedData(const QUrl& url) const
{
    return readEntry(filePath(url));
}

void MediaDiskCache::store(const QByteArray& bytes, const QUrl& url) const
{
    writeEntry(filePath(url), bytes);
}

void MediaDiskCache::remove(const QUrl& url) const
{
    QFile::remove(filePath(url));
}

QCoro::Task<QByteArray> MediaDiskCache::data(QUrl url)
{
    if (!isFetchableMediaURL(url))
        throw MediaError(MediaError::Code::UnsupportedURL);

    // Hashing and the file read leave the GUI thread; the copy of this cache's folder travels by value.
    struct Lookup {
        QString key;
        std::optional<QByteArray> bytes;
    };
    auto reading = onThreadPool([url, directory = m_directory] {
        const QString key = MediaDiskCache::key(url);
        return Lookup{key, directory.isEmpty() ? std::nullopt : readEntry(QDir(directory).filePath(key))};
    });
    Lookup lookup = co_await std::move(reading);
    if (lookup.bytes)
        co_return std::move(*lookup.bytes);

    std::shared_ptr<Download> download = joinOrStart(lookup.key, url);
    if (!download->finished) {
        auto waiterId = std::make_shared<int>(-1);
        Suspension joined(
            [download, waiterId](Suspension::Completion done) {
                *waiterId = download->nextWaiter++;
                download->waiters.emplace(*waiterId, std::move(done));
            },
            [download, waiterId] { download->waiters.erase(*waiterId); });
        co_await joined;
    }
    if (download->error)
        std::rethrow_exception(download->error);
    // A copy, explicitly: QCoro 0.8 moves from any non-const lvalue given to co_return, which would empty
    // the shared bytes for the other waiters.
    co_return QByteArray(download->bytes);
}

std::shared_ptr<MediaDiskCache::Download> MediaDiskCache::joinOrStart(const QString& key, const QUrl& url)
{
    if (auto it = m_inflight.find(key); it != m_inflight.end())
        return it->second;
    auto download = std::make_shared<Download>();
    m_inflight.emplace(key, download);
    // The download belongs to the cache, not to the caller that happened to start it: a caller that goes
    // away stops waiting, the others still get their bytes.
    m_downloads.launch([this, download, key, url]() { return runDownload(download, key, url); });
    return download;
}

QCoro::Task<> MediaDiskCache::runDownload(std::shared_ptr<Download> download, QString key, QUrl url)
{
    try {
        QByteArray body = co_await downloadMedia(m_network, url, m_maxDownloadBytes);
        // Stored before the entry leaves the table, so a request arriving meanwhile joins this download
        // instead of missing on disk and fetching again.
        auto writing = onThreadPool([body, path = filePath(url)] {
            writeEntry(path, body);
            return true;
        });
        co_await std::move(writing);
        download->bytes = std::move(body);
    } catch (...) {
        download->error = std::current_exception();
        if (isCancellation(download->error)) {
            // The cache itself is going away: wake the waiters with the cancellation and touch nothing else.
            download->finish();
            throw;
        }
    }
    // Only this download's own entry goes: a later download of the same key may already stand there.
    if (auto it = m_inflight.find(key); it != m_inflight.end() && it->second == download)
        m_inflight.erase(it);
    download->finish();
}

qint64 MediaDiskCache::trim(qint64 maxBytes) const
{
    struct Entry {
        QString path;
        qint64 size;
        QDateTime modified;
    };
    QList<Entry> entries;
    qint64 total = 0;
    for (const QFileInfo& info : entriesOf(m_directory)) {
        // An entry whose date cannot be read counts as the oldest.
        const QDateTime modified = info.lastModified();
        Entry entry{info.filePath(), std::max<qint64>(0, info.size()),
                    modified.isValid() ? modified : QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)};
        total += entry.size;
        entries.append(std::move(entry));
    }
    if (total <= maxBytes)
        return 0;

    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    qint64 removed = 0;
    for (const Entry& entry : entries) {
        if (total <= maxBytes)
            break;
        QFile::remove(entry.path); // a failure is ignored: the next trim tries again
        total -= entry.size;
        ++removed;
    }
    qCDebug(lcMedia) << "trimmed" << removed << "files";
    return removed;
}

qint64 MediaDiskCache::totalBytes() const
{
    qint64 total = 0;
    for (const QFileInfo& info : entriesOf(m_directory))
        total += std::max<qint64>(0, info.size());
    return total;
}

} // namespace marovelle
