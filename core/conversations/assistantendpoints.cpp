/*
 * Builds three typed requests on the API client it is given and decodes each reply into its
 * record. Nothing is kept between calls: the request id that comes back from asking is what the
 * caller passes on to read the result, as often as it needs.
 */
#include "assistantendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::assistantapi {

namespace {

struct AskBody {
    QString conversationId;
    std::optional<QString> channelId; // absent members are left out of the body, never sent as null
    std::optional<QString> question;
    static constexpr auto fields()
    {
        return std::tuple{json::field("conversationId", &AskBody::conversationId),
                          json::field("channelId", &AskBody::channelId),
                          json::field("question", &AskBody::question)};
    }
};

} // namespace

QCoro::Task<QList<AssistantChannel>> channels(APIClient& api)
{
    co_return co_await api.json<QList<AssistantChannel>>(u"GET"_s, u"/assistant/channels"_s);
}

QCoro::Task<AssistantSubmission> ask(APIClient& api, QString conversationId, std::optional<QString> channelId,
                                     std::optional<QString> question)
{
    // Named: GCC 12 destroys a braced temporary inside a co_await expression twice.
    AskBody body{std::move(conversationId), std::move(channelId), std::move(question)};
    // Stays empty, since everything the question needs travels in the body; it only fills the
    // parameter that comes before the body.
    Query query;
    co_return co_await api.json<AssistantSubmission>(u"POST"_s, u"/assistant/ask"_s, std::move(query), std::move(body));
}

QCoro::Task<AssistantResult> result(APIClient& api, QString requestId)
{
    // Encoding keeps a character such as "/" inside the id from opening a further path level.
    co_return co_await api.json<AssistantResult>(u"GET"_s, u"/assistant/requests/"_s + api::segment(requestId));
}

} // namespace marovelle::assistantapi
