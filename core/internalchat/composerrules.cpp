/*
 * Edits the draft text for mentions and turns picked or pasted pictures into named image items.
 * The two picture functions number differently: one by place in the pick, the other by how many
 * items have succeeded.
 */
#include "composerrules.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace marovelle::InternalComposerRules {

std::optional<QString> picked(const QString& draft, const QString& name)
{
    const qsizetype at = draft.lastIndexOf(u'@');
    if (at < 0)
        return std::nullopt;
    // Everything after the last "@" is replaced: "hi @la" with the name "Lan" becomes "hi @Lan ".
    return draft.left(at) + u"@"_s + name + u" "_s;
}

QString tagged(const QString& draft)
{
    if (draft.isEmpty() || draft.endsWith(u' '))
        return draft + u"@"_s;
    return draft + u" @"_s;
}

bool offersTag(bool isGroup, const std::optional<InternalChatDetail>& detail)
{
    // A group offers the tag even before its detail has loaded; any other chat needs a loaded
    // detail with at least two members.
    return isGroup || (detail && detail->members.size() >= 2);
}

QList<InternalChatViewModel::ImageItem> numberedByPosition(const QList<std::optional<QByteArray>>& photos,
                                                           qint64 stamp)
{
    QList<InternalChatViewModel::ImageItem> items;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // Of three photos with the second empty, the first and third are kept and numbered 1 and
        // 3.
        if (photos[i] && !photos[i]->isEmpty())
            items.append({*photos[i], ChatComposerRules::photoFileName(stamp, int(i) + 1)});
    }
    return items;
}

QList<InternalChatViewModel::ImageItem> encodedPaste(const QList<QImage>& pictures, qint64 stamp)
{
    QList<InternalChatViewModel::ImageItem> items;
    // The limit is applied before null pictures are skipped, so a null one among the first
    // maxPhotos still uses up a place.
    for (const QImage& picture : pictures.mid(0, maxPhotos)) {
        if (picture.isNull())
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(int(pasteQuality * 100));
        // JPEG has no alpha: a transparent picture is laid on white, as a pasted screenshot would look.
        QImage opaque = picture.hasAlphaChannel() ? QImage(picture.size(), QImage::Format_RGB32) : picture;
        if (picture.hasAlphaChannel()) {
            // A QImage made from a size alone has undefined pixels, so it must be filled before
            // the picture is painted over it.
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, picture);
        }
        if (!writer.write(opaque) || bytes.isEmpty())
            continue;
        items.append({bytes, ChatComposerRules::photoFileName(stamp, int(items.size()) + 1)});
    }
    return items;
}

} // namespace marovelle::InternalComposerRules
