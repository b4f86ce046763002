/*
 * Uploads a file in one of two ways. It first asks the service for a presigned address and puts
 * the bytes there; a 501 to that request sends them as a multipart form through uploadViaBackend()
 * instead. Both ways end in the same UploadResult, so callers need not know which one ran.
 */
#include "mediaupload.h"

#include "api/apiclient.h"
#include "multipartbody.h"


using namespace Qt::StringLiterals;

namespace marovelle::chatapi {

namespace {

struct PresignBody {
    QString filename;
    QString contentType;
    qint64 size = 0;
    static constexpr auto fields()
    {
        return std::tuple{json::field("filename", &PresignBody::filename),
                          json::field("contentType", &PresignBody::contentType),
                          json::field("size", &PresignBody::size)};
    }
};

struct PresignResponse {
    QString uploadUrl;
    QMap<QString, QString> headers; // required: an empty object means "send no header at all"
    QString url;
    // Name and type may be missing from the reply; uploadImage() then fills in what the caller
    // passed.
    std::optional<QString> name;
    std::optional<QString> type;
    static constexpr auto fields()
    {
        return std::tuple{json::field("uploadUrl", &PresignResponse::uploadUrl),
                          json::field("headers", &PresignResponse::headers),
                          json::field("url", &PresignResponse::url), json::field("name", &PresignResponse::name),
                          json::field("type", &PresignResponse::type)};
    }
};

// Uploading to the service itself takes longer than an ordinary request.
constexpr double multipartTimeoutSeconds = 120;

QCoro::Task<UploadResult> uploadViaBackend(APIClient& api, QByteArray data, QString filename, QString mimeType,
                                           ProgressHandler progress)
{
    const QByteArray boundary = newMultipartBoundary();
    QByteArray body = multipartBody(boundary, data, filename, mimeType);
    // The retry after a 401 sends these very bytes, boundary included.
    QString contentType = u"multipart/form-data; boundary="_s + QString::fromLatin1(boundary);
    Query query;
    co_return co_await api.perform<UploadResult>(u"POST"_s, u"/upload"_s, std::move(query), std::move(body),
                                                 std::move(contentType),
                                                 multipartTimeoutSeconds, std::move(progress));
}

} // namespace

QCoro::Task<UploadResult> uploadImage(APIClient& api, QByteArray data, QString filename, QString mimeType,
                                      ProgressHandler progress)
{
    // Taken before the bytes are moved away, as the result at the end still needs it.
    const qint64 size = data.size();
    // Filename and type are copied, not moved: the fallback form or the result uses them again.
    PresignBody body{filename, mimeType, size};
    std::optional<PresignResponse> presigned;
    try {
        Query query;
        presigned = co_await api.json<PresignResponse>(u"POST"_s, u"/upload/presign"_s, std::move(query),
                                                       std::move(body));
    } catch (const APIError& e) {
        // Only "not offered here" leads to the service's own upload; any other failure is the caller's.
        if (e.status() != 501)
            throw;
    }
    // C++ allows no co_await inside a catch handler, so the fallback waits until here, with the
    // empty optional standing for the 501.
    if (!presigned)
        co_return co_await uploadViaBackend(api, std::move(data), std::move(filename), std::move(mimeType),
                                            std::move(progress));

    // Once an address was handed out there is no way back to the form: a failed PUT goes to the
    // caller.
    co_await api.putObject(presigned->uploadUrl, presigned->headers, std::move(data), std::move(progress));
    co_return UploadResult{presigned->url, presigned->name ? presigned->name : std::optional<QString>(filename),
                           presigned->type ? presigned->type : std::optional<QString>(mimeType), size};
}

} // namespace marovelle::chatapi
