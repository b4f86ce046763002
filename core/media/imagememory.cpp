#include "imagememory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marovelle {

ImageMemory::ImageMemory(qint64 costLimit) : m_cache(costLimit) {}

ImageMemory& ImageMemory::shared()
{
    static ImageMemory instance; // thread-safe one-time initialisation
    return instance;
}

QString ImageMemory::key(const QUrl& url, QSize fit)
{
    QString key = url.isValid() ? url.toString(QUrl::RemoveQuery | QUrl::FullyEncoded)
                                : url.toString(QUrl::FullyEncoded);
    // A space never occurs in an encoded URL: the size cannot be mistaken for a part of one.
    if (fit.isValid())
        key += QStringLiteral(" %1x%2").arg(fit.width()).arg(fit.height());
    return key;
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

void ImageMemory::set(const QImage& image, const QUrl& url, QSize fit)
{
    QMutexLocker locker(&m_lock);
    const QString entry = key(url, fit);
    m_cache.insert(entry, new QImage(image), cost(image));
    m_costs.insert(entry, cost(image));
    if (m_costs.size() > 2 * m_cache.count() + 64)
        m_costs.removeIf([this](const auto& noted) { return !m_cache.contains(noted.key()); });
}

std::optional<QImage> ImageMemory::image(const QUrl& url, QSize fit) const
{
    QMutexLocker locker(&m_lock);
    if (const QImage* found = m_cache.object(key(url, fit)))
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

qint64 ImageMemory::largestCost() const
{
    QMutexLocker locker(&m_lock);
    // Every lookup of a QCache refreshes the entry's recency: the costs are noted beside it, and an entry the
    // cache evicted since is forgotten here.
    qint64 largest = 0;
    for (auto it = m_costs.begin(); it != m_costs.end();) {
        if (!m_cache.contains(it.key())) {
            it = m_costs.erase(it);
            continue;
        }
        largest = std::max(largest, it.value());
        ++it;
    }
    return largest;
}

} // namespace marovelle
