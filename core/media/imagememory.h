#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <optional>

namespace marovelle {

// Decoded, ready-to-draw pictures kept in memory by cost (the bytes of their bitmaps), so that a picture
// seen once draws again without a file read or a decode. One process-wide instance; entries leave only by
// eviction (least recently used first once the total cost passes the limit). Safe on any thread.
//
// The key of a URL is the URL without its query: signed URLs of one picture share an entry. The fragment
// stays part of the key. A picture decoded to fit a size (what a chat bubble draws) is kept apart from the
// same picture at its full size (what the viewer draws): the size is part of the key.
class ImageMemory {
public:
    static constexpr qint64 defaultCostLimit = 120 * 1024 * 1024; // 125,829,120 bytes of bitmap

    explicit ImageMemory(qint64 costLimit = defaultCostLimit);
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;

    static ImageMemory& shared();

    // Replaces whatever the URL's key held. A picture costing more than the whole limit is not kept.
    // `fit`: the pixel size the picture was decoded to fit within; empty for the full size.
    void set(const QImage& image, const QUrl& url, QSize fit = {});
    std::optional<QImage> image(const QUrl& url, QSize fit = {}) const;

    // Width × height in points × scale² × 4: the bitmap's bytes at four bytes a pixel, truncated, and kept
    // within the 64-bit range.
    static qint64 cost(const QImage& image);
    static QString key(const QUrl& url, QSize fit = {});

    qint64 costLimit() const;
    qint64 totalCost() const;
    int count() const;
    // The bitmap bytes of the costliest picture kept.
    qint64 largestCost() const;

private:
    mutable QMutex m_lock;
    // QCache::object() refreshes an entry's recency, so even a lookup changes the cache.
    mutable QCache<QString, QImage> m_cache;
    mutable QHash<QString, qint64> m_costs; // of the entries set, some since evicted
};

} // namespace marovelle
