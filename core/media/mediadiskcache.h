#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>

#include "foundation/cancellation.h"

class QNetworkAccessManager;

namespace marovelle {

// The bytes of remote media (chat pictures, avatars) kept in files, so that a picture seen once is shown
// again without a transfer, also after a restart. It moves opaque bytes; callers decode them.
//
// - One file per URL, named by the SHA-256 of the URL without query and fragment (signed URLs whose
//   signature changes share one file), holding the exact body of a successful reply.
// - A file's modification time is its last use (written, or read through the cache): trim() removes the
//   least recently used files first.
// - Concurrent requests for one uncached URL share one GET. Only http and https URLs are fetched, with a
//   size cap per body.
// - The folder and its files are private to the user; the folder carries a CACHEDIR.TAG so that backup
//   tools skip it.
//
// An empty folder turns the disk off: data() still downloads (one GET per URL at a time) and nothing is read
// or written.
//
// data() runs on the thread of the cache (the GUI thread) and does its disk work on the thread pool. The
// cache must outlive its callers; destroying it aborts its downloads. trim(), totalBytes(), cachedData()
// and store() are synchronous and safe on any thread.
class MediaDiskCache {
public:
    static constexpr qint64 defaultMaxDownloadBytes = 64 * 1024 * 1024;

    MediaDiskCache(QString directory, QNetworkAccessManager& network,
                   qint64 maxDownloadBytes = defaultMaxDownloadBytes);
    ~MediaDiskCache();
    MediaDiskCache(const MediaDiskCache&) = delete;
    MediaDiskCache& operator=(const MediaDiskCache&) = delete;

    // The folder of the app's own instance: "MediaCache" in the user's application-data folder; empty (no disk
    // cache) when that folder cannot be created or written.
    static QString defaultDirectory();

    const QString& directory() const { return m_directory; }

    // The bytes of `url`: from its file, else downloaded once however many callers ask at the same time,
    // then stored. Throws MediaError (BadServerResponse for a status outside 200-299 or an empty body,
    // UnsupportedURL, TooLarge, Transfer) or CancelledError when the caller's scope is cancelled.
    QCoro::Task<QByteArray> data(QUrl url);

    // Disk only. A hit refreshes the file's modification time; an empty file is a miss.
    std::optional<QByteArray> cachedData(const QUrl& url) const;
    // Disk only; empty bytes are not stored; failures are ignored.
    void store(const QByteArray& bytes, const QUrl& url) const;
    // Disk only: forgets the file of `url` (bytes that turned out to be no picture); failures are ignored.
    void remove(const QUrl& url) const;

    // Removes the least recently used files until the folder holds at most maxBytes; returns how many it
    // tried to remove.
    qint64 trim(qint64 maxBytes) const;
    qint64 totalBytes() const;

    // 64 lower-case hexadecimal digits.
    static QString key(const QUrl& url);
    // Empty without a folder.
    QString filePath(const QUrl& url) const;

    int downloadsInFlight() const { return int(m_inflight.size()); }

private:
    struct Download;
    std::shared_ptr<Download> joinOrStart(const QString& key, const QUrl& url);
    QCoro::Task<> runDownload(std::shared_ptr<Download> download, QString key, QUrl url);

    const QString m_directory;
    QNetworkAccessManager& m_network;
    const qint64 m_maxDownloadBytes;
    std::map<QString, std::shared_ptr<Download>> m_inflight;
    CancelScope m_downloads; // last member: destroyed first, so cancelled downloads never see a half-gone cache
};

} // namespace marovelle
