#pragma once

#include <QObject>

namespace marovelle {

// The zoom of the full-screen image viewer. A pinch multiplies from where the last pinch ended, never goes
// below the fitted size (1.0) and has no upper bound; a double tap returns to the fitted size. There is no
// panning: the picture scales around its centre.
class ImageZoom : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
    // The zoom at the end of the last pinch.
    Q_PROPERTY(qreal base READ base NOTIFY baseChanged)

public:
    using QObject::QObject;

    qreal scale() const { return m_scale; }
    qreal base() const { return m_base; }

    // magnification is relative to the start of the current pinch. Changes smaller than minimumDelta from
    // 1.0 do not start a pinch, so a resting pair of fingers does not zoom.
    Q_INVOKABLE void pinchUpdated(qreal magnification);
    Q_INVOKABLE void pinchFinished();
    Q_INVOKABLE void reset();

    static constexpr qreal minimumDelta = 0.01;

Q_SIGNALS:
    void scaleChanged();
    void baseChanged();

private:
    void setScale(qreal scale);
    void setBase(qreal base);

    qreal m_scale = 1.0;
    qreal m_base = 1.0;
    bool m_pinching = false;
};

} // namespace marovelle
