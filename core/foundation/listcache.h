#pragma once

#include "json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace marovelle {

// Recently fetched values kept by key so that a screen can show something before the service answers.
// Nothing here is authoritative: a value that cannot be read is simply absent. Values are written with their
// field names unchanged and dates in UTC whole seconds (json::Keys::CacheFile). Safe from any thread.
class ListCache {
public:
    virtual ~ListCache() = default;

    template<typename T>
    std::optional<T> load(const QString& key)
    {
        const std::optional<QByteArray> bytes = loadData(key);
        if (!bytes)
            return std::nullopt;
        try {
            return json::decode<T>(*bytes, json::Keys::CacheFile);
        } catch (const std::exception&) {
            return std::nullopt; // an unreadable entry reads as absent and stays until replaced
        }
    }

    template<typename T>
    void save(const T& value, const QString& key)
    {
        saveData(json::encode(value, json::Keys::CacheFile), key);
    }

    // Keeps `value` without waiting for the write: a cache on disk encodes and writes it off the calling thread,
    // in the order of the calls. A later load of the key sees it.
    template<typename T>
    void saveLater(T value, const QString& key)
    {
        storeLater([value = std::move(value)] { return json::encode(value, json::Keys::CacheFile); }, key);
    }

    virtual std::optional<QByteArray> loadData(const QString& key) = 0;
    virtual void saveData(const QByteArray& bytes, const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
    // Unless overridden, at once on the calling thread.
    virtual void storeLater(std::function<QByteArray()> encode, const QString& key) { saveData(encode(), key); }
};

} // namespace marovelle
