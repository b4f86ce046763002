#pragma once

#include <QImage>
#include <QQuickItem>
#include <QUrl>

#include <memory>

namespace marovelle {
class ImageLoader;
}

// A remote picture on screen. Every remote picture goes through here: the memory cache first (a picture
// already there is drawn in the very first frame), then the disk cache, which downloads once. The item
// draws nothing until the picture is there and nothing on failure: the screen decides what each phase looks
// like. While a new source loads, the previous picture stays.
class CachedImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    // Clips the picture to the circle inscribed in the item (avatars).
    Q_PROPERTY(bool circular READ isCircular WRITE setCircular NOTIFY circularChanged)
    // Above 0: the picture fills the item (cropped) and is clipped to a rectangle with corners of this radius.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The picture's size in pixels; empty until there is a picture.
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY sourceSizeChanged)
    // The largest size the item draws the picture at, in points: the picture is decoded to fit within it
    // times the screen's pixel ratio (and kept in memory at that size). Empty: the full size (the viewer).
    // Set it with the source; a change takes effect with the next source.
    Q_PROPERTY(QSizeF fitSize READ fitSize WRITE setFitSize NOTIFY fitSizeChanged)

public:
    enum FillMode { PreserveAspectFit, PreserveAspectCrop };
    Q_ENUM(FillMode)
    // Empty: no source or not loaded yet; Success: the picture is drawn; Failure: it could not be had.
    enum Phase { Empty, Success, Failure };
    Q_ENUM(Phase)

    explicit CachedImage(QQuickItem* parent = nullptr);
    ~CachedImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    bool isCircular() const { return m_circular; }
    void setCircular(bool circular);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    Phase phase() const { return m_phase; }
    QSize sourceSize() const { return m_picture.size(); }
    QSizeF fitSize() const { return m_fitSize; }
    void setFitSize(QSizeF size);

    // Where the picture is drawn inside an item of the given size (PreserveAspectFit centres it; Crop fills
    // the item), and which part of the picture is drawn there.
    static QRectF targetRect(QSizeF item, QSizeF picture, FillMode mode);
    static QRectF sourceRect(QSizeF item, QSizeF picture, FillMode mode);

Q_SIGNALS:
    void sourceChanged();
    void fillModeChanged();
    void circularChanged();
    void cornerRadiusChanged();
    void phaseChanged();
    void sourceSizeChanged();
    void fitSizeChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void ensureLoader();
    void takeLoaderState();
    void loadSource();

    QUrl m_source;
    QSizeF m_fitSize;
    FillMode m_fillMode = PreserveAspectFit;
    bool m_circular = false;
    qreal m_cornerRadius = 0;
    Phase m_phase = Empty;
    QImage m_picture;
    bool m_pictureChanged = false;
    std::unique_ptr<marovelle::ImageLoader> m_loader;
};
