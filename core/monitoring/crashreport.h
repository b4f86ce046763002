#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace marovelle {

// The records of the crash-report client: what one event carries to the collecting endpoint.

enum class CrashLevel { Error, Warning };

struct CrashUser {
    QString id; // nothing else about a person is ever sent
    bool operator==(const CrashUser&) const = default;
};

// A trail entry kept before an event and sent with it ("http", "navigation"...).
struct CrashBreadcrumb {
    QDateTime timestamp;
    QString category;
    QString message;
    QVariantMap data;
    bool operator==(const CrashBreadcrumb&) const = default;
};

// The HTTP exchange an event is about, when there is one.
struct CrashRequest {
    QString url;
    std::optional<QString> queryString;
    bool operator==(const CrashRequest&) const = default;
};

// What one capture may set for its own event, on top of the client's current scope.
class CrashScope {
public:
    void setTag(const QString& key, const QString& value) { m_tags.insert(key, value); }
    void setContext(const QString& name, const QVariantMap& content) { m_contexts.insert(name, content); }
    void setLevel(CrashLevel level) { m_level = level; }
    void setFingerprint(const QStringList& fingerprint) { m_fingerprint = fingerprint; }
    void setRequest(const CrashRequest& request) { m_request = request; }

    const QMap<QString, QString>& tags() const { return m_tags; }
    const QMap<QString, QVariantMap>& contexts() const { return m_contexts; }
    std::optional<CrashLevel> level() const { return m_level; }
    const QStringList& fingerprint() const { return m_fingerprint; }
    const std::optional<CrashRequest>& request() const { return m_request; }

private:
    QMap<QString, QString> m_tags;
    QMap<QString, QVariantMap> m_contexts;
    std::optional<CrashLevel> m_level;
    QStringList m_fingerprint;
    std::optional<CrashRequest> m_request;
};

// One event as it leaves the process (after the before-send hook).
struct CrashEvent {
    QString eventId; // 32 lower-case hexadecimal digits
    QDateTime timestamp;
    CrashLevel level = CrashLevel::Error;
    QString environment;
    QString release;
    QString exceptionType;
    QString exceptionValue;
    QMap<QString, QString> tags;
    QMap<QString, QVariantMap> contexts;
    QStringList fingerprint; // empty: the back end groups by its own rules
    std::optional<CrashUser> user;
    QList<CrashBreadcrumb> breadcrumbs;
    std::optional<CrashRequest> request;

    // The JSON document posted to the endpoint.
    QJsonObject toJson() const;
};

} // namespace marovelle
