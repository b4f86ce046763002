// The chat screen's part of the shell harness: the messages of a conversation, held or failed sends and held
// uploads on the fake service, and the hub the chat's refresh loop sleeps on.

#include "shellharness.h"
#include "harnessinternalchat.h"

#include "foundation/clock.h"
#include "realtime/realtimehubcontrol.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReplyGate;

void ShellHarness::serveMessages(const QString& conversationId, const QString& messagesJson, int total)
{
    // The messages are spliced in as they are, so they must be a valid JSON array. Page 1 and
    // limit 40 are reported whatever the request asks, and total is independent of the array: 40
    // messages with a total of 95 tell the chat that more exist.
    const QByteArray body = "{\"data\":" + messagesJson.toUtf8() + ",\"total\":" + QByteArray::number(total)
                            + ",\"page\":1,\"limit\":40}";
    m_service.on("GET", u"/api/conversations/"_s + conversationId + u"/messages"_s, FakeReply::json(body));
}

void ShellHarness::serveMessagePages(const QString& conversationId, const QStringList& pagesJson, int total)
{
    // Pages and total are captured by value because the handler outlives this call.
    m_service.onRequest("GET", u"/api/conversations/"_s + conversationId + u"/messages"_s,
                        [pagesJson, total](const marovelle::fakes::RecordedRequest& request) {
                            // A missing or unreadable page number converts to 0 and is raised to
                            // 1. With two pages given, page 2 reads index 1 and page 3 gets an
                            // empty array.
                            const int page = std::max(1, request.queryValue(u"page"_s).toInt());
                            const QString data = page <= pagesJson.size() ? pagesJson[page - 1] : u"[]"_s;
                            return FakeReply::json("{\"data\":" + data.toUtf8() + ",\"total\":"
                                                   + QByteArray::number(total) + ",\"page\":"
                                                   + QByteArray::number(page) + ",\"limit\":40}");
                        });
}

void ShellHarness::holdSends()
{
    m_sends = std::make_unique<ReplyGate>();
    // Every held send gets this same stored message, whatever text was sent; failSends(0) sets a
    // reply that echoes the text instead.
    const QByteArray stored = R"({"id":"m-sent","sender_type":"agent","content":"Dạ có ạ","message_type":"text",)"
                              R"("status":"sent","created_at":"2030-01-01T00:00:00Z"})";
    m_service.on("POST", u"/api/conversations/*/messages"_s, FakeReply::json(201, stored).heldBy(*m_sends));
}

void ShellHarness::releaseSends()
{
    if (m_sends)
        m_sends->release();
}

void ShellHarness::failSends(int status)
{
    // Zero means that sending works: the reply repeats the sent content and type with the current
    // UTC time. The id is the same for each message, so two sends in one test share it.
    if (status == 0) {
        const auto stored = [](const marovelle::fakes::RecordedRequest& request) {
            const QJsonObject sent = request.jsonBody();
            const QJsonObject copy{{u"id"_s, u"m-sent"_s},
                                   {u"sender_type"_s, u"agent"_s},
                                   {u"content"_s, sent.value(u"content"_s)},
                                   {u"message_type"_s, sent.value(u"message_type"_s)},
                                   {u"status"_s, u"sent"_s},
                                   {u"created_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
            return FakeReply::json(QJsonDocument(copy).toJson(QJsonDocument::Compact));
        };
        m_service.onRequest("POST", u"/api/conversations/*/messages"_s, stored);
        return;
    }
    m_service.on("POST", u"/api/conversations/*/messages"_s, FakeReply::json(status, R"({"error":"Gửi không được"})"));
}

void ShellHarness::holdUploads()
{
    // A new gate for each hold, so an earlier release does not let these uploads through.
    m_uploads = std::make_unique<ReplyGate>();
    m_service.on("PUT", u"/storage/*"_s, FakeReply::empty(200).heldBy(*m_uploads));
}

void ShellHarness::releaseUploads()
{
    if (m_uploads)
        m_uploads->release();
}

int ShellHarness::requestCount(const QString& method, const QString& pathPattern) const
{
    return int(m_service.requestsTo(method.toUtf8(), pathPattern).size());
}

void ShellHarness::useHub()
{
    if (!m_hub) {
        // The clock is made first because the hub is built on it. Both are kept on later calls, so
        // sleeps already waiting on the hub survive.
        m_hubClock = std::make_unique<marovelle::ManualClock>();
        m_hub = std::make_unique<HarnessHub>(*m_hubClock);
    }
    // Set before useModels(false), so the flag already holds while that runs.
    m_usesHub = true;
    useModels(false);
}

void ShellHarness::wakeHub()
{
    // Does nothing before useHub(), and wakes with the Conversations topic only.
    if (m_hub)
        m_hub->wake(marovelle::RealtimeTopic::Conversations);
}

QVariantList ShellHarness::hubSleeps() const
{
    QVariantList durations;
    if (m_hub) {
        // Durations go out as whole milliseconds, a plain number QML can compare. The list is
        // empty both without a hub and when nothing sleeps on it.
        for (const std::chrono::milliseconds duration : m_hub->sleeping())
            durations.append(qint64(duration.count()));
    }
    return durations;
}
