#pragma once

#include "fakeservice.h"

#include <QHash>
#include <QString>
#include <QUrl>

namespace marovelle::fakes {

// Files kept the way the real storage keeps them: a presign names a one-use address on the fake's own
// loopback base (`<base><storagePath><id>`), a PUT there stores the bytes, and the media address
// (`<base><mediaPath><id>`) serves them back with their type. Only presigned addresses take bytes.
class PresignedMedia {
public:
    PresignedMedia(QUrl base, QString storagePath, QString mediaPath);

    QString urlOf(const QString& id) const;
    // Bytes kept under a fixed id, as seeded pictures and files are.
    void put(const QString& id, QByteArray type, QByteArray bytes);

    // POST /api/upload/presign under `id` (the store's own numbering).
    FakeReply presign(const RecordedRequest& request, const QString& id);
    // PUT <storagePath><id>
    FakeReply store(const RecordedRequest& request);
    // GET <mediaPath><id>
    FakeReply serve(const RecordedRequest& request) const;

private:
    struct Media {
        QByteArray type;
        QByteArray bytes;
    };

    QUrl m_base;
    QString m_storagePath;
    QString m_mediaPath;
    QHash<QString, Media> m_media;
};

} // namespace marovelle::fakes
