/*
 * Reads pictures out of clipboard content and puts a downloaded picture onto the clipboard.
 * available and read share pictureFiles, so both judge copied files by the same test.
 * startCopyImage hands copyImage to the process-wide work launcher and counts its end in a shared
 * counter.
 */
#include "clipboardpictures.h"

#include "foundation/threadpool.h"
#include "foundation/worklauncher.h"
#include "media/mediadownload.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QNetworkAccessManager>

#include <atomic>

namespace marovelle::ClipboardPictures {

namespace {

// Dereferences the content unchecked, so callers must rule out null first. canRead does not decode
// the whole picture, so a file listed here may still fail in read().
QList<QString> pictureFiles(const QMimeData* content)
{
    QList<QString> files;
    for (const QUrl& url : content->urls()) {
        if (url.isLocalFile() && QImageReader(url.toLocalFile()).canRead())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

bool available(const QMimeData* content)
{
    if (!content)
        return false;
    return content->hasImage() || !pictureFiles(content).isEmpty();
}

QList<QImage> read(const QMimeData* content)
{
    if (!content)
        return {};
    QList<QImage> pictures;
    if (content->hasImage()) {
        const QImage image = qvariant_cast<QImage>(content->imageData());
        if (!image.isNull())
            pictures.append(image);
    }
    // Files are added even when the content also carried an image, which then comes first in the
    // list.
    for (const QString& file : pictureFiles(content)) {
        QImageReader reader(file);
        // Applies the orientation stored in the file's metadata, which QImageReader ignores by
        // default.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            pictures.append(image);
    }
    return pictures;
}

QCoro::Task<> copyImage(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isFetchableMediaURL(url))
        co_return;
    // A plain GET of its own, without the service's headers and without the picture caches.
    auto network = std::make_unique<QNetworkAccessManager>();
    QByteArray bytes;
    try {
        auto download = downloadMedia(*network, url, maxDownloadBytes);
        bytes = co_await std::move(download);
    } catch (const std::exception&) {
        co_return;
    }
    QImage picture;
    try {
        // The bytes are captured by value, so the pool thread holds its own handle on them;
        // QByteArray shares its data, so this makes no deep copy.
        auto decoding = onThreadPool([bytes] { return QImage::fromData(bytes); });
        picture = co_await std::move(decoding);
    } catch (const std::exception&) {
        co_return;
    }
    if (picture.isNull())
        co_return; // an error page, or bytes of no picture
    QGuiApplication::clipboard()->setImage(picture);
}

namespace {
std::atomic<int> ended{0};
}

void startCopyImage(const QString& address)
{
    processWorkLauncher()([address]() -> QCoro::Task<> {
        co_await copyImage(address);
        // Reached after failures too, because copyImage returns normally from its early exits and
        // from the exceptions it catches.
        ++ended;
    });
}

int copiesEnded()
{
    return ended.load();
}

} // namespace marovelle::ClipboardPictures
