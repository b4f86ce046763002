/*
 * Paints avatar discs and channel badges straight onto a caller's painter. Each function sets the
 * pen, brush and font it needs and does not restore them, and render hints such as antialiasing
 * stay the caller's choice.
 */
#include "avatarpainting.h"

#include "icons/symbolicon.h"
#include "theme/avatarstyle.h"
#include "theme/channelstyle.h"
#include "theme/paintedfont.h"
#include "theme/theme.h"

#include <QPainter>

namespace {

constexpr qreal ringWidth = 2.5;

} // namespace

void paintAvatarDisc(QPainter& painter, const QRectF& rect, const QString& name)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(marovelle::AvatarStyle::color(name));
    painter.drawEllipse(rect);
    painter.setPen(Qt::white);
    painter.setFont(paintedFont(marovelle::AvatarStyle::initialPixelSize(rect.width()), QFont::DemiBold));
    painter.drawText(rect, Qt::AlignCenter, marovelle::AvatarStyle::initial(name));
}

void paintChannelBadge(QPainter& painter, const QRectF& rect, const QString& channel)
{
    const marovelle::ChannelStyle style = marovelle::ChannelStyle::of(channel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.color);
    painter.drawEllipse(rect);
    if (style.isSystemImage) {
        // If no renderer comes back, the badge stays a plain ringed disc.
        if (QSvgRenderer* icon = SymbolIcon::shared(style.icon, Qt::white)) {
            // Half the badge's width, centred: a 20-wide badge gets a 10-wide icon starting 5 left
            // of and above the centre.
            const qreal side = rect.width() * 0.5;
            icon->render(&painter, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        }
    } else {
        painter.setPen(Qt::white);
        painter.setFont(paintedFont(rect.width() * 0.6, QFont::ExtraBold));
        painter.drawText(rect, Qt::AlignCenter, style.icon);
    }
    // Drawn last so that the ring covers the disc's edge, reaching 1.25 to each side.
    painter.setPen(QPen(marovelle::Theme::barBackground(), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect);
}
