/*
 * Turns a CrashEvent and its nested records into the JSON object that is posted. Tags, contexts
 * and breadcrumbs are written even when empty, while fingerprint, user and request appear only
 * when set. Texts are copied as they are, so any stripping of queries must happen before toJson()
 * runs.
 */
#include "crashreport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QJsonObject stringMap(const QMap<QString, QString>& map)
{
    QJsonObject out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Converts to UTC first, so the text ends in Z whatever zone the time came in: 09:00 at UTC+7
// becomes 02:00:00.000Z. An invalid time gives an empty string.
QString isoTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QJsonObject CrashEvent::toJson() const
{
    QJsonObject event{
        {u"event_id"_s, eventId},
        {u"timestamp"_s, isoTime(timestamp)},
        {u"platform"_s, u"native"_s},
        {u"level"_s, level == CrashLevel::Warning ? u"warning"_s : u"error"_s},
        {u"environment"_s, environment},
        {u"release"_s, release},
        {u"tags"_s, stringMap(tags)},
    };

    QJsonObject exception{{u"type"_s, exceptionType}, {u"value"_s, exceptionValue}};
    event.insert(u"exception"_s, QJsonObject{{u"values"_s, QJsonArray{exception}}});

    QJsonObject contextsJson;
    for (auto it = contexts.begin(); it != contexts.end(); ++it)
        contextsJson.insert(it.key(), QJsonObject::fromVariantMap(it.value()));
    event.insert(u"contexts"_s, contextsJson);

    if (!fingerprint.isEmpty())
        event.insert(u"fingerprint"_s, QJsonArray::fromStringList(fingerprint));
    if (user)
        event.insert(u"user"_s, QJsonObject{{u"id"_s, user->id}});
    if (request) {
        QJsonObject requestJson{{u"url"_s, request->url}};
        // A query string that is set but empty is still written; only an absent one is left out.
        if (request->queryString)
            requestJson.insert(u"query_string"_s, *request->queryString);
        event.insert(u"request"_s, requestJson);
    }

    QJsonArray trail;
    for (const CrashBreadcrumb& crumb : breadcrumbs) {
        QJsonObject entry{{u"timestamp"_s, isoTime(crumb.timestamp)}, {u"category"_s, crumb.category}};
        if (!crumb.message.isEmpty())
            entry.insert(u"message"_s, crumb.message);
        if (!crumb.data.isEmpty())
            entry.insert(u"data"_s, QJsonObject::fromVariantMap(crumb.data));
        trail.append(entry);
    }
    event.insert(u"breadcrumbs"_s, QJsonObject{{u"values"_s, trail}});
    return event;
}

} // namespace marovelle
