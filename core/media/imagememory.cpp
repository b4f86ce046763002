#include "imagememory.h"

#include <cmath>
#include <limits>

namespace marovelle {

ImageMemory::ImageMemory(qint64 costLimit) : m_cache(costLimit) {}

ImageMemory& ImageMemory::shared()
{
    static ImageMemory instance; // thread-safe one-time initialisation
    return instance;
}

QString ImageMemory::key(const QUrl& url)
{
    if (!url.isValid())
        return url.toString(QUrl::FullyEncoded);
    return url.toString(QUrl::RemoveQuery | QUrl::FullyEncoded);
}

qint64 ImageMemory::cost(const QImage& image)
{
    const double scale = image.devicePixelRatio();
    const double widthPoints = image.width() / scale;
    const double heightPoints = image.height() / scale;
    const double bytes = std::trunc(widthPoints * heightPoints * scale * scale * 4.0);
    if (!std::isfinite(bytes) || bytes < 0)
        return 0;
    if (bytes >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(bytes);
}

void ImageMemory::set(const QImage& image, const QUrl& url)
{
    QMutexLocker locker(&m_lock);
    m_cache.insert(key(url), new QImage(image), cost(image));
}

std::optional<QImage> ImageMemory::image(const QUrl& url) const
{
    QMutexLocker locker(&m_lock);
    if (const QImage* found = m_cache.object(key(url)))
        return *found;
    return std::nullopt;
}

qint64 ImageMemory::costLimit() const
{
    QMutexLocker locker(&m_lock);
    return m_cache.maxCost();
}

qint64 ImageMemory::totalCost() const
{
    QMutexLocker locker(&m_lock);
    return m_cache.totalCost();
}

int ImageMemory::count() const
{
    QMutexLocker locker(&m_lock);
    return int(m_cache.count());
}

} // namespace marovelle
