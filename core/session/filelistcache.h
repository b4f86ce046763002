#pragma once

#include "foundation/listcache.h"

#include <QMutex>

namespace marovelle {

// The list cache on disk: one JSON file per key in a folder private to the user. Every failure is silent
// (nothing thrown, logged or reported): a missing or broken file reads as absent. One lock serialises all
// operations, so the GUI thread and background prefetchers may use one instance at once; a save replaces its
// file atomically, so a reader sees the whole old value or the whole new one.
class FileListCache final : public ListCache {
public:
    explicit FileListCache(QString directory);

    // The process's instance: the folder "Marovelle" in the user's caches folder.
    static FileListCache& shared();

    const QString& directory() const { return m_directory; }

    std::optional<QByteArray> loadData(const QString& key) override;
    void saveData(const QByteArray& bytes, const QString& key) override;
    void remove(const QString& key) override;
    // Deletes everything in the folder, also what this class did not write (at sign-out and after deleting the
    // account).
    void removeAll();

    // Letters (any script) and digits stay, as do "-" and "_"; every other character, "/" and "." among them,
    // becomes "_", so no key can name a file outside the folder.
    static QString fileNameFor(const QString& key);

private:
    QString pathFor(const QString& key) const;

    QString m_directory;
    QMutex m_lock;
};

} // namespace marovelle
