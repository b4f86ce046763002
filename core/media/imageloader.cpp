#include "imageloader.h"

#include "foundation/cancellation.h"
#include "foundation/threadpool.h"
#include "imagememory.h"
#include "mediadiskcache.h"

#include <QBuffer>
#include <QImageReader>

namespace marovelle {

QImage decodePicture(const QByteArray& bytes, QSize fit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (fit.isValid() && !fit.isEmpty()) {
        // The reader scales the stored picture, before it is turned upright.
        const QSize stored = reader.size();
        const QSize bound = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                                ? fit.transposed()
                                : fit;
        if (stored.isValid() && (stored.width() > bound.width() || stored.height() > bound.height()))
            reader.setScaledSize(stored.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Decode and convert here, off the GUI thread, so that the first drawing does no work of its own.
    const QImage::Format ready =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != ready)
        image.convertTo(ready);
    return image;
}

ImageLoader::ImageLoader(MediaDiskCache& cache, ImageMemory& memory, QObject* parent)
    : QObject(parent), m_cache(cache), m_memory(memory)
{
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    start();
}

void ImageLoader::reload()
{
    if (m_loading || m_phase == Phase::Success)
        return;
    start();
}

void ImageLoader::start()
{
    // A new generation: whatever the previous load still does, it may no longer write.
    const quint64 generation = ++m_generation;
    m_scope = std::make_unique<CancelScope>(); // destroying the old scope cancels the previous load
    m_loading = false;

    if (m_source.isEmpty()) {
        setPhase(Phase::Empty, {}, std::nullopt);
        return;
    }
    if (auto hit = m_memory.image(m_source, m_fit)) {
        setPhase(Phase::Success, *hit, std::nullopt);
        return;
    }
    m_loading = true;
    m_scope->launch([this, url = m_source, fit = m_fit, generation] { return load(url, fit, generation); });
}

QCoro::Task<> ImageLoader::load(QUrl url, QSize fit, quint64 generation)
{
    // A file of the disk cache cut short or overwritten (a crash mid-write, a full disk) decodes to nothing:
    // it is dropped and the picture fetched once more. (Bytes the service sends that are no picture cost that
    // second fetch too; they stay on disk as the service sent them.)
    for (int attempt = 0; attempt < 2; ++attempt) {
        QByteArray bytes;
        try {
            bytes = co_await m_cache.data(url);
        } catch (const MediaError& e) {
            if (generation == m_generation) {
                m_loading = false;
                setPhase(Phase::Failure, {}, e);
            }
            co_return;
        }
        // Cancellation (a newer source, or the loader going away) leaves by CancelledError before this point;
        // the generation check is the second guard, for a wait that ended just as a newer load began.
        if (generation != m_generation)
            co_return;

        auto decoding = onThreadPool([bytes = std::move(bytes), fit] { return decodePicture(bytes, fit); });
        QImage image = co_await std::move(decoding);
        if (generation != m_generation)
            co_return;
        if (!image.isNull()) {
            m_loading = false;
            m_memory.set(image, url, fit);
            setPhase(Phase::Success, image, std::nullopt);
            co_return;
        }
        if (attempt == 0)
            m_cache.remove(url);
    }
    m_loading = false;
    setPhase(Phase::Failure, {}, MediaError(MediaError::Code::CannotDecode));
}

void ImageLoader::setPhase(Phase phase, const QImage& image, std::optional<MediaError> error)
{
    m_error = std::move(error);
    // Pixel comparison would be costly; the cache key tells whether it is the same picture.
    const bool pictureChanged = image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull();
    if (pictureChanged)
        m_image = image;
    if (phase != m_phase) {
        m_phase = phase;
        Q_EMIT phaseChanged();
    }
    if (pictureChanged)
        Q_EMIT imageChanged();
}

} // namespace marovelle
