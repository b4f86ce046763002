/*
 * Builds the call-log requests, awaits them on the given client and unwraps the typed replies.
 * List and recording replies come inside an object, so small local structs name the one field to
 * read and the functions return just its content. Ids in paths go through api::segment(), and the
 * recording address is checked before it is handed out.
 */
#include "callendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "config/appconfig.h"

using namespace Qt::StringLiterals;

namespace marovelle::callsapi {

namespace {

constexpr double timeout = 20;

struct CallPage {
    QList<CallLogItem> data;
    static constexpr auto fields() { return std::tuple{json::field("data", &CallPage::data)}; }
};

struct RecordingReply {
    QString url;
    static constexpr auto fields() { return std::tuple{json::field("url", &RecordingReply::url)}; }
};

} // namespace

QCoro::Task<QList<CallLogItem>> calls(APIClient& client, std::optional<CallLogStatus> status, int limit)
{
    Query query{{u"limit"_s, QString::number(limit)}};
    // Without a status the parameter is left out altogether, not sent empty.
    if (status)
        query.append({u"status"_s, json::rawValue(*status)});
    const CallPage page = co_await client.json<CallPage>(u"GET"_s, u"/calls"_s, std::move(query), timeout);
    co_return page.data;
}

QCoro::Task<ClaimedCall> answerCall(APIClient& client, QString id)
{
    // An id that cannot be a segment throws here, before the request; the caller gets the error
    // when it awaits the task.
    const QString path = u"/calls/"_s + api::segment(id) + u"/answer"_s;
    Query none;
    EmptyBody body;
    co_return co_await client.json<ClaimedCall>(u"POST"_s, path, std::move(none), std::move(body), timeout);
}

QCoro::Task<QList<CallLogItem>> calls(APIClient& client, QString customerId, int limit)
{
    Query query{{u"customer_id"_s, customerId}, {u"limit"_s, QString::number(limit)}};
    const CallPage page = co_await client.json<CallPage>(u"GET"_s, u"/calls"_s, std::move(query), timeout);
    co_return page.data;
}

QCoro::Task<QUrl> recordingURL(APIClient& client, QString id)
{
    Query none;
    const RecordingReply reply = co_await client.json<RecordingReply>(
        u"GET"_s, u"/calls/"_s + api::segment(id) + u"/recording"_s, std::move(none), timeout);
    // Strict parsing leaves a malformed address invalid instead of repairing it, so the check
    // below judges what the service really sent.
    const QUrl url(reply.url, QUrl::StrictMode);
    if (!AppConfig::isAcceptableServiceURL(url))
        throw APIError(0, u"Đường dẫn ghi âm không hợp lệ"_s);
    co_return url;
}

} // namespace marovelle::callsapi
