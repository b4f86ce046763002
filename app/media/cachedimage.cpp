/*
 * Shows a remote picture by keeping the last image an ImageLoader delivered and turning it into a
 * scene graph texture. The source reaches the loader once the component is complete, and the
 * loader's signals then run takeLoaderState, which copies image and phase into the item and asks
 * for a repaint. updatePaintNode builds the node from that state and makes a new texture only when
 * the picture, the clipping or the pixel size has changed. The setters and takeLoaderState pass
 * that need on through m_pictureChanged, which the paint pass clears.
 */
#include "cachedimage.h"

#include "engine/engineservices.h"
#include "media/imageloader.h"
#include "media/imagememory.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>

Q_LOGGING_CATEGORY(lcCachedImage, "marovelle.media.image")

namespace {

// A texture node that owns its texture, replaced whenever the picture (or, for a circle, the size) changes.
class PictureNode : public QSGSimpleTextureNode {
public:
    void replaceTexture(QSGTexture* texture)
    {
        // The node points at the new texture before the old one is deleted, so it never refers to
        // a freed texture.
        setTexture(texture);
        m_texture.reset(texture);
    }
    // The size the texture was made for: the item's in pixels when clipped, else the picture's
    // own.
    QSize pixelSize;

private:
    std::unique_ptr<QSGTexture> m_texture;
};

// The picture cropped to fill the item and cut to its inscribed circle (radius below 0) or to a rectangle
// with rounded corners, at the item's pixel size.
QImage clippedImage(const QImage& picture, QSize pixels, qreal radius)
{
    QImage circle(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this the area outside the clip would show
    // them.
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (radius < 0)
        clip.addEllipse(QRectF(QPointF(0, 0), QSizeF(pixels)));
    else
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), picture,
                      CachedImage::sourceRect(pixels, picture.size(), CachedImage::PreserveAspectCrop));
    return circle;
}

} // namespace

CachedImage::CachedImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

// Defined here because deleting the loader needs its full type, which the header only declares.
CachedImage::~CachedImage() = default;

void CachedImage::setSource(const QUrl& source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        loadSource();
}

void CachedImage::setFitSize(QSizeF size)
{
    if (m_fitSize == size)
        return;
    m_fitSize = size;
    Q_EMIT fitSizeChanged();
}

void CachedImage::loadSource()
{
    ensureLoader();
    if (!m_loader)
        return;
    QSize fit;
    // An unset fit size is invalid and leaves `fit` empty, meaning full size. 40 x 40 points at
    // ratio 2 become 80 x 80 pixels.
    if (m_fitSize.isValid() && !m_fitSize.isEmpty()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
        fit = (m_fitSize * ratio).toSize();
    }
    // The fit goes first, so that it is in place when the loader gets the source.
    m_loader->setFit(fit);
    m_loader->setSource(m_source);
}

void CachedImage::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    // The mode only moves the node's rectangles, so the texture stays.
    update();
}

void CachedImage::setCircular(bool circular)
{
    if (m_circular == circular)
        return;
    m_circular = circular;
    // The circle is cut into the texture itself, so a new texture is needed.
    m_pictureChanged = true;
    Q_EMIT circularChanged();
    update();
}

void CachedImage::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    m_pictureChanged = true;
    Q_EMIT cornerRadiusChanged();
    update();
}

void CachedImage::componentComplete()
{
    QQuickItem::componentComplete();
    // The source goes to the loader only now, so that a picture already in memory is there before the
    // first frame and no load starts for a source that the bindings are about to replace.
    loadSource();
}

void CachedImage::ensureLoader()
{
    // Made once and kept; while there is no disk cache, each later load tries again.
    if (m_loader)
        return;
    // The media cache of the engine that made this item (the application hands it over).
    const EngineServices* services = EngineServices::of(this);
    marovelle::MediaDiskCache* disk = services ? services->mediaCache : nullptr;
    if (!disk) {
        qCWarning(lcCachedImage) << "the engine has no media cache; remote pictures stay empty";
        return;
    }
    m_loader = std::make_unique<marovelle::ImageLoader>(*disk, marovelle::ImageMemory::shared());
    connect(m_loader.get(), &marovelle::ImageLoader::phaseChanged, this, &CachedImage::takeLoaderState);
    connect(m_loader.get(), &marovelle::ImageLoader::imageChanged, this, &CachedImage::takeLoaderState);
}

void CachedImage::takeLoaderState()
{
    const QImage picture = m_loader->image();
    // Compared before m_picture is overwritten below.
    const bool sizeChanged = picture.size() != m_picture.size();
    // The cache key identifies the image's content, so a signal that brings the same picture costs
    // no new texture.
    if (picture.cacheKey() != m_picture.cacheKey() || picture.isNull() != m_picture.isNull()) {
        m_picture = picture;
        m_pictureChanged = true;
        update();
    }
    Phase phase = Empty;
    switch (m_loader->phase()) {
    case marovelle::ImageLoader::Phase::Empty:
        phase = Empty;
        break;
    case marovelle::ImageLoader::Phase::Success:
        phase = Success;
        break;
    case marovelle::ImageLoader::Phase::Failure:
        phase = Failure;
        break;
    }
    if (sizeChanged) {
        setImplicitSize(m_picture.width(), m_picture.height());
        Q_EMIT sourceSizeChanged();
    }
    // Comes last, so that a phaseChanged handler already finds the new picture and its size.
    if (phase != m_phase) {
        m_phase = phase;
        Q_EMIT phaseChanged();
    }
}

void CachedImage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A picture that failed is tried again when its item comes back on screen.
    if (change == ItemVisibleHasChanged && value.boolValue && m_loader && m_phase == Failure)
        m_loader->reload();
}

void CachedImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// Fit example: a 400 x 200 picture in a 100 x 100 item is scaled to 100 x 50 and placed at (0,
// 25).
QRectF CachedImage::targetRect(QSizeF item, QSizeF picture, FillMode mode)
{
    if (picture.isEmpty() || item.isEmpty())
        return {};
    if (mode == PreserveAspectCrop)
        return QRectF(QPointF(0, 0), item);
    const QSizeF fitted = picture.scaled(item, Qt::KeepAspectRatio);
    return QRectF(QPointF((item.width() - fitted.width()) / 2, (item.height() - fitted.height()) / 2), fitted);
}

// Crop example: for a 100 x 100 item, a 400 x 200 picture gives its middle 200 x 200, starting at
// (100, 0).
QRectF CachedImage::sourceRect(QSizeF item, QSizeF picture, FillMode mode)
{
    if (picture.isEmpty() || item.isEmpty())
        return {};
    if (mode == PreserveAspectFit)
        return QRectF(QPointF(0, 0), picture);
    const QSizeF shown = item.scaled(picture, Qt::KeepAspectRatio);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

QSGNode* CachedImage::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<PictureNode*>(oldNode);
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        // The node takes its texture with it, and returning null leaves the item with nothing to
        // draw.
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode;
        node->setFiltering(QSGTexture::Linear);
    }
    if (m_circular || m_cornerRadius > 0) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        // At least one pixel, since a tiny item could round to an empty image.
        const QSize pixels = (size() * ratio).toSize().expandedTo(QSize(1, 1));
        if (m_pictureChanged || node->pixelSize != pixels || !node->texture()) {
            // The image is drawn in pixels, so the radius is scaled too: 8 points at ratio 2 are
            // 16. A negative value asks for the circle.
            const qreal radius = m_circular ? -1 : m_cornerRadius * ratio;
            node->replaceTexture(window()->createTextureFromImage(clippedImage(m_picture, pixels, radius)));
            node->pixelSize = pixels;
        }
        node->setRect(boundingRect());
        // The crop is already in the texture, so all of it is shown and the fill mode plays no
        // part.
        node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else {
        if (m_pictureChanged || node->pixelSize != m_picture.size() || !node->texture()) {
            node->replaceTexture(window()->createTextureFromImage(m_picture));
            node->pixelSize = m_picture.size();
        }
        node->setRect(targetRect(size(), m_picture.size(), m_fillMode));
        node->setSourceRect(sourceRect(size(), m_picture.size(), m_fillMode));
    }
    // The early return above leaves the flag set for the next pass that draws.
    m_pictureChanged = false;
    return node;
}
