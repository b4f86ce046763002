/*
 * Tracks a pinch against a base that moves only when the pinch ends or the zoom is reset.
 */
#include "imagezoom.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace marovelle {

void ImageZoom::pinchUpdated(qreal magnification)
{
    if (!std::isfinite(magnification))
        return;
    if (!m_pinching) {
        if (std::abs(magnification - 1.0) < minimumDelta)
            return;
        // Once started, a pinch also follows changes below minimumDelta, so it can return to
        // exactly 1.0.
        m_pinching = true;
    }
    // With base 2, magnification 1.5 gives 3, and 0.4 gives 0.8, raised to 1.
    setScale(std::max(m_base * magnification, 1.0));
}

void ImageZoom::pinchFinished()
{
    if (!m_pinching)
        return;
    m_pinching = false;
    setBase(m_scale);
}

void ImageZoom::reset()
{
    m_pinching = false;
    setScale(1.0);
    setBase(1.0);
}

void ImageZoom::setScale(qreal scale)
{
    if (qFuzzyCompare(m_scale, scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

void ImageZoom::setBase(qreal base)
{
    if (qFuzzyCompare(m_base, base))
        return;
    m_base = base;
    Q_EMIT baseChanged();
}

} // namespace marovelle
