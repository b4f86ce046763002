#pragma once

#include "listcache.h"

#include <QMutex>
#include <QThreadPool>

namespace marovelle {

// The list cache on disk: one JSON file per key in a folder private to the user. Every failure is silent
// (nothing thrown, logged or reported): a missing or broken file reads as absent. One lock serialises all
// operations, so the GUI thread and background prefetchers may use one instance at once; a save replaces its
// file atomically, so a reader sees the whole old value or the whole new one. A save does not wait for the disk:
// after a power loss the cache may miss its last saves, but every file holds one whole value.
// Saves and removals run on a writer thread of its own, one after the other in the order they were asked for
// (from any thread): storeLater() returns at once, save and remove when theirs is done. A load first waits for
// the writes already queued. So no older value lands after a newer one, nor after a removal.
class FileListCache final : public ListCache {
public:
    explicit FileListCache(QString directory);

    // The process's instance: the folder "Marovelle" in the user's caches folder.
    static FileListCache& shared();

    const QString& directory() const { return m_directory; }

    std::optional<QByteArray> loadData(const QString& key) override;
    void saveData(const QByteArray& bytes, const QString& key) override;
    void remove(const QString& key) override;
    void storeLater(std::function<QByteArray()> encode, const QString& key) override;
    // Deletes everything in the folder, also what this class did not write (at sign-out and after deleting the
    // account).
    void removeAll();

    // Letters (any script) and digits stay, as do "-" and "_"; every other character, "/" and "." among them,
    // becomes "_", so no key can name a file outside the folder.
    static QString fileNameFor(const QString& key);

    // Returns once the writes queued so far are on disk (in the file system's hands).
    void waitForWrites();

private:
    QString pathFor(const QString& key) const;
    void write(const QByteArray& bytes, const QString& key);
    // Runs `change` on the writer, after what is queued, and returns when it is done.
    void onWriter(const std::function<void()>& change);

    QString m_directory;
    QMutex m_lock;
    QThreadPool m_writer;
};

} // namespace marovelle
