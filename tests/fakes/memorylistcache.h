#pragma once

#include "foundation/listcache.h"

#include <QMap>
#include <QMutex>

namespace marovelle::fakes {

// The list cache in memory, with the bytes it was given and a count of writes per key, so that a test sees
// both what a model stored and that an unchanged refresh stored nothing.
class MemoryListCache final : public ListCache {
public:
    std::optional<QByteArray> loadData(const QString& key) override
    {
        QMutexLocker lock(&m_lock);
        return m_entries.contains(key) ? std::optional<QByteArray>(m_entries.value(key)) : std::nullopt;
    }
    void saveData(const QByteArray& bytes, const QString& key) override
    {
        QMutexLocker lock(&m_lock);
        m_entries.insert(key, bytes);
        ++m_saves[key];
    }
    void remove(const QString& key) override
    {
        QMutexLocker lock(&m_lock);
        m_entries.remove(key);
    }
    int saves(const QString& key) const
    {
        QMutexLocker lock(&m_lock);
        return m_saves.value(key);
    }

private:
    mutable QMutex m_lock;
    QMap<QString, QByteArray> m_entries;
    QMap<QString, int> m_saves;
};

} // namespace marovelle::fakes
