#pragma once

#include "apierror.h"
#include "apitypes.h"
#include "authtokenprovider.h"
#include "httptransport.h"
#include "foundation/errorreporting.h"
#include "foundation/json.h"
#include "foundation/typename.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace marovelle {

// The one client of the REST service. Every request of every feature is built, sent and decoded here:
//   perform()  builds the request (base URL + "api" + path, headers, token, workspace), sends it and, after a
//              401, sends it once more with a force-refreshed token; a second 401 runs the unauthorized hook;
//   send()     makes one transfer and turns the reply into a record or an APIError with a Vietnamese text.
// Every request has a whole time limit and a reply size limit (HttpRequest); a body larger than a few pages
// is decoded on the thread pool, so a long reply never holds up the window.
// Lives on the GUI thread; its operations are coroutines, so calls interleave only at their waits.
// The client is the transport only: each feature's endpoints are free functions or an API adapter over
// json()/perform() in the feature's own folder (core/account/accountendpoints.h for one), never members here.
class APIClient {
public:
    APIClient(QUrl baseURL, std::shared_ptr<AuthTokenProvider> tokens, QNetworkAccessManager& network);
    APIClient(const APIClient&) = delete;
    APIClient& operator=(const APIClient&) = delete;

    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    void setWorkspace(std::optional<QString> workspaceId) { m_workspaceId = std::move(workspaceId); }
    // Replaces the hook run after a request is refused with 401 even with a fresh token.
    void onUnauthorized(std::function<void()> handler) { m_unauthorizedHandler = std::move(handler); }
    bool hasUnauthorizedHandler() const { return bool(m_unauthorizedHandler); }
    const QUrl& baseURL() const { return m_baseURL; }
    // Sees every request of perform() as it leaves (headers, body, time limit): for tests and diagnostics.
    // It holds the bearer token, so whatever observes it must never log it.
    void setRequestObserver(std::function<void(const HttpRequest&)> observer) { m_requestObserver = std::move(observer); }
    QNetworkAccessManager& network() const { return m_network; }
    // The clock of every request's time limit; null (the default) is the wall clock.
    void setTimeLimitClock(Clock* clock) { m_timeLimitClock = clock; }

    QCoro::Task<HttpRequest> buildRequest(QString method, QString path, Query query, std::optional<QByteArray> body,
                                          std::optional<QString> contentType, double timeout, bool forceRefreshToken,
                                          std::optional<QString> workspaceId);

    template<typename T>
    QCoro::Task<T> send(HttpRequest request, ProgressHandler progress = {})
    {
        HttpReply reply = co_await sendRaw(request, std::move(progress));
        auto decoding = decodeReply<T>(std::move(reply), std::move(request));
        co_return co_await std::move(decoding);
    }

    // maxReplyBytes: what an endpoint whose replies may be longer than HttpRequest::defaultMaxReplyBytes
    // allows instead.
    template<typename T>
    QCoro::Task<T> perform(QString method, QString path, Query query, std::optional<QByteArray> body,
                           std::optional<QString> contentType, double timeout, ProgressHandler progress = {},
                           qint64 maxReplyBytes = HttpRequest::defaultMaxReplyBytes)
    {
        auto [reply, request] = co_await performRaw(std::move(method), std::move(path), std::move(query),
                                                    std::move(body), std::move(contentType), timeout,
                                                    std::move(progress), m_workspaceId, maxReplyBytes);
        auto decoding = decodeReply<T>(std::move(reply), std::move(request));
        co_return co_await std::move(decoding);
    }

    // perform() naming the given workspace in "X-Workspace-Id" instead of the selected one: for work bound
    // to one workspace that may still be running after the user switched to another.
    template<typename T>
    QCoro::Task<T> performIn(QString workspaceId, QString method, QString path, std::optional<QByteArray> body,
                             double timeout, qint64 maxReplyBytes = HttpRequest::defaultMaxReplyBytes)
    {
        Query query;
        ProgressHandler progress;
        auto [reply, request] = co_await performRaw(std::move(method), std::move(path), std::move(query),
                                                    std::move(body), std::nullopt, timeout, std::move(progress),
                                                    std::move(workspaceId), maxReplyBytes);
        auto decoding = decodeReply<T>(std::move(reply), std::move(request));
        co_return co_await std::move(decoding);
    }

    // A call without a body.
    template<typename T>
    QCoro::Task<T> json(QString method, QString path, Query query = {}, double timeout = 20,
                        qint64 maxReplyBytes = HttpRequest::defaultMaxReplyBytes)
    {
        ProgressHandler none;
        co_return co_await perform<T>(std::move(method), std::move(path), std::move(query), std::nullopt,
                                      std::nullopt, timeout, std::move(none), maxReplyBytes);
    }

    // A call whose body is a record, written with snake-case keys.
    template<typename T, typename Body>
    QCoro::Task<T> json(QString method, QString path, Query query, Body body, double timeout = 20,
                        qint64 maxReplyBytes = HttpRequest::defaultMaxReplyBytes)
    {
        QByteArray bytes = json::encode(body, json::Keys::SnakeCase);
        ProgressHandler none;
        co_return co_await perform<T>(std::move(method), std::move(path), std::move(query), std::move(bytes),
                                      std::nullopt, timeout, std::move(none), maxReplyBytes);
    }

    // Puts raw bytes to a presigned storage URL with exactly the given headers (never our credentials).
    QCoro::Task<> putObject(QString url, QMap<QString, QString> headers, QByteArray data, ProgressHandler progress = {});

private:
    struct Performed {
        HttpReply reply;
        HttpRequest request;
    };

    // One transfer; an unsuccessful status or a failed transfer leaves as APIError (or CancelledError).
    QCoro::Task<HttpReply> sendRaw(HttpRequest request, ProgressHandler progress);
    QCoro::Task<Performed> performRaw(QString method, QString path, Query query, std::optional<QByteArray> body,
                                      std::optional<QString> contentType, double timeout, ProgressHandler progress,
                                      std::optional<QString> workspace, qint64 maxReplyBytes);

    // Reports the reply that did not decode under "APIClient.decode" and returns the error to throw.
    static APIError decodeFailure(const HttpReply& reply, const HttpRequest& request, const QString& description,
                                  const QString& typeName);

    // A body decoded, or the description of why it did not decode.
    template<typename T>
    struct Decoded {
        std::optional<T> value;
        QString failure;
    };

    // Pure: runs on whichever thread decodeAside picks.
    template<typename T>
    static Decoded<T> decodeBody(const QByteArray& body)
    {
        Decoded<T> decoded;
        try {
            decoded.value.emplace(json::decode<T>(body, json::Keys::SnakeCase));
        } catch (const DecodingError& e) {
            decoded.failure = ErrorReporting::describe(e);
        } catch (const std::exception& e) {
            decoded.failure = readableTypeName(typeid(e));
        }
        return decoded;
    }

    // Runs `decode` on the thread pool, or in place for a body of `bytes` small enough to cost less than the
    // trip there. Resumes on the GUI thread; a cancelled caller stops waiting at once (the decode runs out
    // on its own and its result is dropped).
    static QCoro::Task<> decodeAside(qsizetype bytes, std::function<void()> decode);

    // The reply's body as a T; the failure is reported here, on the GUI thread, like every report.
    template<typename T>
    static QCoro::Task<T> decodeReply(HttpReply reply, HttpRequest request)
    {
        if constexpr (std::is_same_v<T, EmptyResponse>) {
            co_return EmptyResponse{};
        } else {
            // Shared with the decode, which may outlive a cancelled wait.
            auto decoded = std::make_shared<Decoded<T>>();
            auto decoding = decodeAside(reply.body.size(),
                                        [decoded, body = reply.body] { *decoded = decodeBody<T>(body); });
            co_await std::move(decoding);
            if (!decoded->value)
                throw decodeFailure(reply, request, decoded->failure, readableTypeName<T>());
            co_return T(std::move(*decoded->value));
        }
    }

    QUrl m_baseURL;
    std::shared_ptr<AuthTokenProvider> m_tokens;
    QNetworkAccessManager& m_network;
    std::optional<QString> m_workspaceId;
    std::function<void()> m_unauthorizedHandler;
    std::function<void(const HttpRequest&)> m_requestObserver;
    Clock* m_timeLimitClock = nullptr;
};

} // namespace marovelle
