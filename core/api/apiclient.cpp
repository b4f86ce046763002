/*
 * Carries a call from its parts to a checked reply. The perform templates enter at performRaw,
 * which has buildRequest assemble the request and sendRaw transfer it, up to twice; the reply then
 * goes back with its request, so that decodeFailure can name both when decodeAside's work yields
 * no value. Failed transfers and statuses outside 200 to 299 become APIError on the way. putObject
 * stands apart: it calls the transport directly, without token, workspace, observer or retry.
 */
#include "apiclient.h"

#include "apilogging.h"
#include "foundation/loopbackhost.h"
#include "foundation/threadpool.h"
#include "pathsegment.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Debug messages of this category stay off unless logging rules turn them on.
Q_LOGGING_CATEGORY(lcApi, "marovelle.api", QtInfoMsg)

namespace marovelle {

namespace {

// Prefers the service's own text: {"message":"X"} gives X. An empty body, an HTML page or a
// message that is not a string falls back to the generic text with the status, such as 502, in
// brackets.
QString errorMessageOf(int status, const QByteArray& body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue message = document.object().value("message"_L1);
        if (message.isString())
            return message.toString();
    }
    return u"Lỗi máy chủ ("_s + QString::number(status) + u')';
}

// Each kind gets status 0, so isNetwork() holds for an oversized or non-HTTP reply too, not just
// for a lost connection.
APIError transportError(const TransferFailure& failure)
{
    switch (failure.kind()) {
    case TransferFailure::Kind::TimedOut: return APIError(0, u"Hết thời gian chờ, kiểm tra kết nối mạng"_s);
    case TransferFailure::Kind::NotHttp: return APIError(0, u"Phản hồi không hợp lệ"_s);
    case TransferFailure::Kind::TooLarge: return APIError(0, u"Dữ liệu trả về quá lớn"_s);
    case TransferFailure::Kind::Other: break;
    }
    return APIError(0, u"Không kết nối được máy chủ"_s);
}

} // namespace

APIClient::APIClient(QUrl baseURL, std::shared_ptr<AuthTokenProvider> tokens, QNetworkAccessManager& network)
    : m_baseURL(std::move(baseURL)), m_tokens(std::move(tokens)), m_network(network)
{
}

QCoro::Task<HttpRequest> APIClient::buildRequest(QString method, QString path, Query query,
                                                 std::optional<QByteArray> body, std::optional<QString> contentType,
                                                 double timeout, bool forceRefreshToken,
                                                 std::optional<QString> workspaceId)
{
    HttpRequest request;
    QUrl url = m_baseURL;
    QString basePath = url.path(QUrl::FullyEncoded);
    // An empty base path becomes "/", so "/auth/me" ends up as "/api/auth/me"; a base path "/v1"
    // gives "/v1/api/auth/me". The path argument must bring its own leading slash.
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    // Path values arrive as encoded segments (api::segment); TolerantMode encodes what else may not stand in
    // a path ("?", "#", spaces) and keeps existing escapes as they are.
    url.setPath(basePath + u"api"_s + path, QUrl::TolerantMode);
    if (!query.isEmpty()) {
        QStringList pairs;
        // Names and values are encoded before joining, because a raw "&" or "=" inside one would
        // split it into other pairs. StrictMode then expects text that is already encoded.
        for (const auto& item : query)
            pairs.append(api::queryComponent(item.name) + u'=' + api::queryComponent(item.value));
        url.setQuery(pairs.join(u'&'), QUrl::StrictMode);
    } else {
        // A null query removes the "?" as well, along with any query the base URL had.
        url.setQuery(QString());
    }
    request.url = url;
    request.method = method.toLatin1();
    request.timeoutSeconds = timeout;
    request.timeLimitClock = m_timeLimitClock;
    request.setHeader("Accept", "application/json");
    request.setHeader("X-No-Signup", "1");

    // The only wait in here. The workspace came in as an argument, so a switch during this wait
    // does not change the header set below. Without a token the request still goes out, just with
    // no Authorization header.
    const std::optional<QString> token = co_await m_tokens->idToken(forceRefreshToken);
    if (token)
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    if (workspaceId)
        request.setHeader("X-Workspace-Id", workspaceId->toUtf8());
    // A content type given without a body is ignored; a body without one is sent as JSON.
    if (body) {
        request.body = std::move(body);
        request.setHeader("Content-Type", contentType.value_or(u"application/json"_s).toUtf8());
    }
    co_return request;
}

QCoro::Task<HttpReply> APIClient::sendRaw(HttpRequest request, ProgressHandler progress)
{
    HttpReply reply;
    std::optional<TransferFailure> failure;
    try {
        reply = co_await transfer(m_network, request, std::move(progress));
    } catch (const TransferFailure& e) {
        // Only TransferFailure is translated; a cancellation passes through as it is. The copy
        // lets the APIError be thrown after the handler has ended.
        failure = e;
    }
    if (failure)
        throw transportError(*failure);
    // Anything outside 200 to 299 is a failure, so a 304 that gets this far throws as well.
    if (reply.status < 200 || reply.status > 299)
        throw APIError(reply.status, errorMessageOf(reply.status, reply.body));
    co_return reply;
}

// Returns the first successful reply, or throws at once for any APIError other than 401. A first
// 401 leads to a second pass with forceRefreshToken set; a second one ends the call.
QCoro::Task<APIClient::Performed> APIClient::performRaw(QString method, QString path, Query query,
                                                       std::optional<QByteArray> body,
                                                       std::optional<QString> contentType, double timeout,
                                                       ProgressHandler progress, std::optional<QString> workspace,
                                                       qint64 maxReplyBytes)
{
    // The retry goes to the workspace of the first attempt (taken by the caller before any wait): a
    // workspace switched meanwhile must never receive a write meant for the previous shop.

    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool retry = attempt == 2;
        std::optional<APIError> unauthorized;
        try {
            // Built anew for each attempt, since the token may differ. The arguments are passed as
            // copies: moving them here would leave the second attempt without its path or body.
            HttpRequest request =
                co_await buildRequest(method, path, query, body, contentType, timeout, retry, workspace);
            request.maxReplyBytes = maxReplyBytes;
            // Runs once per attempt, so a call answered with 401 is observed twice.
            if (m_requestObserver)
                m_requestObserver(request);
            // sendRaw gets a copy of the request, which leaves this one intact to be returned for
            // decode error reports.
            HttpReply reply = co_await sendRaw(request, progress);
            co_return Performed{std::move(reply), std::move(request)};
        } catch (const APIError& e) {
            if (!e.isUnauthorized())
                throw;
            // Kept for use after the handler, because C++ allows no co_await inside a catch block
            // and the next attempt has to wait.
            unauthorized = e;
        }
        if (retry) {
            // The hook runs before the throw, so its effects are in place when the caller sees the
            // 401.
            if (m_unauthorizedHandler)
                m_unauthorizedHandler();
            throw APIError(401, unauthorized->message());
        }
    }
    // The second pass always returns or throws, so the loop never runs out.
    Q_UNREACHABLE();
}

QCoro::Task<> APIClient::decodeAside(qsizetype bytes, std::function<void()> decode)
{
    // A few pages of records decode in well under a millisecond; in place, replies that arrive together
    // are also taken in the order they arrived.
    constexpr qsizetype inPlaceBytes = 64 * 1024;
    // The limit is inclusive: 65536 bytes decode in place, 65537 go to the pool.
    if (bytes <= inPlaceBytes) {
        decode();
        co_return;
    }
    auto decoding = onThreadPool([decode = std::move(decode)] {
        decode();
        return true;
    });
    co_await std::move(decoding);
}

// Keeps the reply's status, typically 200, so the error counts as neither network nor
// unauthorized. Decoding comes after performRaw, so a malformed reply is not requested again. The
// reported path leaves out the query.
APIError APIClient::decodeFailure(const HttpReply& reply, const HttpRequest& request, const QString& description,
                                  const QString& typeName)
{
    APIError error(reply.status, u"Dữ liệu trả về không đúng định dạng ("_s + description + u')');
    const Extras extras{
        {u"method"_s, QString::fromLatin1(request.method)},
        {u"path"_s, request.url.path()},
        {u"status"_s, QString::number(reply.status)},
        {u"decoding"_s, description},
        {u"type"_s, typeName},
    };
    ErrorReporting::report(error, u"APIClient.decode"_s, extras);
    return error;
}

QCoro::Task<> APIClient::putObject(QString url, QMap<QString, QString> headers, QByteArray data,
                                   ProgressHandler progress)
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid() || target.isRelative() || target.host().isEmpty())
        throw APIError(0, u"Địa chỉ tải lên không hợp lệ"_s);
    // Files leave only over TLS; plain http only to this machine (tests and local runs).
    const bool secure = target.scheme() == "https"_L1 || (target.scheme() == "http"_L1 && isLoopbackHost(target.host()));
    if (!secure)
        throw APIError(0, u"Địa chỉ tải lên không an toàn (chỉ chấp nhận https)"_s);

    HttpRequest request;
    request.url = target;
    request.method = "PUT";
    request.timeoutSeconds = 300;
    request.timeLimitClock = m_timeLimitClock;
    request.body = std::move(data);
    // Headers whose names differ only in case collapse into one, and the later key in map order
    // supplies the value.
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setHeader(it.key().toUtf8(), it.value().toUtf8());

    HttpReply reply;
    std::optional<TransferFailure> failure;
    try {
        reply = co_await transfer(m_network, std::move(request), std::move(progress));
    } catch (const TransferFailure& e) {
        failure = e;
    }
    if (failure) {
        // Every kind throws with status 0, so the status check below sees only real replies.
        switch (failure->kind()) {
        case TransferFailure::Kind::TimedOut: throw APIError(0, u"Hết thời gian chờ, kiểm tra kết nối mạng"_s);
        case TransferFailure::Kind::NotHttp:
        case TransferFailure::Kind::TooLarge: throw APIError(0, u"Tải tệp lên thất bại (0)"_s);
        case TransferFailure::Kind::Other: throw APIError(0, u"Không kết nối được máy chủ lưu trữ"_s);
        }
    }
    if (reply.status >= 200 && reply.status <= 299)
        co_return;
    // A refusal here concerns the upload link, so no token is refreshed; the caller needs a new
    // link to try again.
    if (reply.status == 403)
        throw APIError(403, u"Liên kết tải lên đã hết hạn hoặc không hợp lệ, hãy thử lại"_s);
    throw APIError(reply.status, u"Tải tệp lên thất bại ("_s + QString::number(reply.status) + u')');
}

} // namespace marovelle
