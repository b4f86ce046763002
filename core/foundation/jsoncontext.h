#pragma once

#include "decodingerror.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>
#include <vector>

namespace marovelle::json {

// How keys on the wire relate to field names: replies of the service use snake case, our own files use the
// field names unchanged. The list cache and session snapshot files (CacheFile) also hold their dates in
// whole seconds and refuse dates with a fraction.
enum class Keys { SnakeCase, FieldNames, CacheFile };

// The state of one decode: the key style and the coding path from the root to the value being read.
class DecodeContext {
public:
    explicit DecodeContext(Keys keys) : m_keys(keys) {}

    Keys keys() const { return m_keys; }
    const CodingPath& path() const { return m_path; }
    void push(CodingKey key) { m_path.append(std::move(key)); }
    void pop() { m_path.removeLast(); }

    DecodingError typeMismatch(const QString& expected, const QJsonValue& found) const;
    DecodingError valueNotFound(const QString& expected) const;
    DecodingError keyNotFound(QLatin1StringView key) const;
    DecodingError dataCorrupted(const QString& debug) const;

private:
    Keys m_keys;
    CodingPath m_path;
};

// Keeps the coding path right while one nested value is read, also when reading it throws.
class PathStep {
public:
    PathStep(DecodeContext& context, CodingKey key) : m_context(context) { m_context.push(std::move(key)); }
    ~PathStep() { m_context.pop(); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    DecodeContext& m_context;
};

// Finds the values of one JSON object by field name, converting the object's keys from snake case when the
// context says so. Keys without "_" are looked up directly; the others are converted once per object.
class ObjectKeys {
public:
    ObjectKeys(const QJsonObject& object, Keys keys);

    // Absent when the key is missing; a JSON null comes back as a null value.
    std::optional<QJsonValue> find(QLatin1StringView name) const;
    const QJsonObject& object() const { return m_object; }

private:
    QJsonObject m_object;
    Keys m_keys;
    mutable bool m_converted = false;
    mutable std::vector<std::pair<QString, QString>> m_snakeKeys; // converted name, original key
};

} // namespace marovelle::json
