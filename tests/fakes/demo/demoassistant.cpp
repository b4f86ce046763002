/*
 * Plays an assistant that answers with a delay: a question is posted, gets an id, and is then
 * polled until the answer comes. The ask and poll routes share one map from id to question and
 * poll count, created by install() and kept alive by the handlers that hold it. The answer text is
 * canned and depends only on whether a question was given.
 */
#include "demoassistant.h"

#include "fakes/fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// How many polls of a question see it pending before its answer.
constexpr int pendingPolls = 2;

struct Request {
    QString question; // empty: the suggested reply to the customer's latest message
    int polls = 0;
};

// A request without the header counts as coming from another workspace.
bool inOwnWorkspace(const RecordedRequest& request)
{
    return request.header("X-Workspace-Id").value_or(QByteArray()) == "ws-own";
}

// A value that is neither array nor object would become {}, since toObject() falls back to an
// empty object.
FakeReply reply(const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return FakeReply::json(document.toJson(QJsonDocument::Compact));
}

// An empty question selects the ready-to-send reply; anything else gets the price summary. Both
// cite the same two sources, numbered from 1.
QJsonObject answerFor(const QString& id, const Request& request)
{
    const bool suggestion = request.question.isEmpty();
    const QString answer = suggestion
        ? u"Dạ chị ơi, bánh kem dâu 18cm bên em còn ạ, giá 350.000đ. Chị muốn nhận lúc mấy giờ để em chuẩn bị ạ?"_s
        : u"Theo bảng giá hiện tại: bánh kem dâu 18cm 350.000đ, 22cm 450.000đ; giao nội thành miễn phí cho đơn từ 300.000đ."_s;
    return QJsonObject{
        {u"id"_s, id},
        {u"status"_s, u"done"_s},
        {u"answer"_s, answer},
        {u"no_info"_s, false},
        {u"model"_s, u"demo"_s},
        {u"ms"_s, 2345},
        {u"references"_s,
         QJsonArray{QJsonObject{{u"n"_s, 1}, {u"source_title"_s, u"Bảng giá 2026"_s},
                                {u"cited_text"_s, u"Bánh kem dâu: 18cm 350.000đ, 22cm 450.000đ."_s}},
                    QJsonObject{{u"n"_s, 2}, {u"source_title"_s, u"Chính sách giao hàng"_s},
                                {u"cited_text"_s, u"Miễn phí giao nội thành cho đơn từ 300.000đ."_s}}}},
    };
}

} // namespace

void DemoAssistant::install(FakeService& service)
{
    // Held by shared_ptr because both handlers run long after install() has returned and must see
    // the same entries.
    auto requests = std::make_shared<QMap<QString, Request>>();

    service.onRequest("GET", u"/api/assistant/channels"_s, [](const RecordedRequest& request) {
        if (!inOwnWorkspace(request))
            return FakeReply::json("[]");
        return reply(QJsonArray{
            QJsonObject{{u"id"_s, u"ch-notebook"_s}, {u"name"_s, u"Sổ tay Tiệm Bánh"_s}, {u"type"_s, u"notebooklm"_s},
                        {u"notebook_title"_s, u"Bảng giá & chính sách"_s}},
            QJsonObject{{u"id"_s, u"ch-gpt"_s}, {u"name"_s, u"ChatGPT"_s}, {u"type"_s, u"chatgpt"_s},
                        {u"model"_s, u"gpt-4o-mini"_s}},
        });
    });

    service.onRequest("POST", u"/api/assistant/ask"_s, [requests](const RecordedRequest& request) {
        if (!inOwnWorkspace(request))
            return FakeReply::json(403, R"({"message":"Workspace chưa kết nối Trợ lý AI"})");
        const QJsonObject body = request.jsonBody();
        // Entries are never removed, so size + 1 is always a new number: the first question is
        // "demo-ask-1", the second "demo-ask-2".
        const QString id = u"demo-ask-"_s + QString::number(requests->size() + 1);
        requests->insert(id, Request{body.value(u"question"_s).toString(), 0});
        return reply(QJsonObject{{u"request_id"_s, id}, {u"channel_id"_s, body.value(u"channel_id"_s)}});
    });

    service.onRequest("GET", u"/api/assistant/requests/*"_s, [requests](const RecordedRequest& request) {
        // The id is the last path segment, decoded so that it matches the key stored by the ask
        // route.
        const QString id = QUrl::fromPercentEncoding(request.path.mid(request.path.lastIndexOf('/') + 1));
        const auto it = requests->find(id);
        if (it == requests->end())
            return FakeReply::json(404, R"({"message":"Không tìm thấy yêu cầu"})");
        // The count goes up before the comparison: polls 1 and 2 see "pending", poll 3 gets the
        // answer, and so does each later one.
        if (++it->polls <= pendingPolls)
            return reply(QJsonObject{{u"id"_s, id}, {u"status"_s, u"pending"_s}});
        return reply(answerFor(id, *it));
    });
}

} // namespace marovelle::fakes
