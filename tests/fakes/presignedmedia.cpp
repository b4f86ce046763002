/*
 * Plays both the upload API and the file storage behind it. An id moves through three steps:
 * presign registers it with a type and no bytes, store fills in the bytes, and serve returns them.
 * Files seeded with put skip the first two.
 */
#include "presignedmedia.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

PresignedMedia::PresignedMedia(QUrl base, QString storagePath, QString mediaPath)
    : m_base(std::move(base)), m_storagePath(std::move(storagePath)), m_mediaPath(std::move(mediaPath))
{
}

// Plain concatenation: with "/media/" and id "a1" the address ends in "/media/a1", so the path
// must bring its own slashes.
QString PresignedMedia::urlOf(const QString& id) const
{
    return m_base.toString() + m_mediaPath + id;
}

void PresignedMedia::put(const QString& id, QByteArray type, QByteArray bytes)
{
    m_media.insert(id, Media{std::move(type), std::move(bytes)});
}

FakeReply PresignedMedia::presign(const RecordedRequest& request, const QString& id)
{
    const QJsonObject body = request.jsonBody();
    const QString type = body.value(u"content_type"_s).toString(u"application/octet-stream"_s);
    // The empty entry is what lets store accept this id later; presigning an id again drops its
    // bytes.
    put(id, type.toUtf8(), {});
    const QJsonObject reply{{u"upload_url"_s, m_base.toString() + m_storagePath + id},
                            {u"headers"_s, QJsonObject{{u"Content-Type"_s, type}}},
                            {u"url"_s, urlOf(id)},
                            {u"name"_s, body.value(u"filename"_s)},
                            {u"type"_s, type}};
    return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

FakeReply PresignedMedia::store(const RecordedRequest& request)
{
    const QString id = request.pathSegment(2);
    if (!m_media.contains(id))
        return FakeReply::empty(403);
    // Only the bytes change; the type stays as presigned.
    m_media[id].bytes = request.body;
    return FakeReply::empty(200);
}

FakeReply PresignedMedia::serve(const RecordedRequest& request) const
{
    const auto found = m_media.constFind(request.pathSegment(2));
    // Presigned but not yet uploaded counts as missing.
    if (found == m_media.cend() || found->bytes.isEmpty())
        return FakeReply::empty(404);
    FakeReply reply{200, found->bytes, {}, 0, FakeReply::Behaviour::Respond};
    reply.headers.append({"Content-Type", found->type});
    return reply;
}

} // namespace marovelle::fakes
