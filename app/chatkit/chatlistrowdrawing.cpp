#include "chatlistrowdrawing.h"

#include "icons/symbolicon.h"
#include "theme/avatarstyle.h"
#include "theme/avatarpainting.h"
#include "theme/paintedfont.h"
#include "theme/theme.h"

#include <QPainter>

#include <algorithm>

using marovelle::AvatarStyle;
using marovelle::Theme;

namespace {

// The sizes of the list's design, in points.
constexpr qreal columnGap = 12;      // between the avatar, the texts and the time
constexpr qreal timeMargin = 8;      // before the time's column
constexpr qreal lineGap = 3;         // between the name and the preview
constexpr qreal timeGap = 6;         // between the time and the unread count
constexpr qreal badgeLine = 18;      // the unread line's height when there is none
constexpr qreal markGap = 5;
constexpr qreal mentionSize = 18;
constexpr qreal mentionGap = 4;
constexpr qreal groupBadgeSize = 20; // a 16-point disc in a 2-point ring

const PaintedFont& titleFont(bool emphasised)
{
    static const PaintedFont bold(17, QFont::Bold);
    static const PaintedFont medium(17, QFont::Medium);
    return emphasised ? bold : medium;
}
const PaintedFont& previewFont(bool emphasised)
{
    static const PaintedFont demiBold(15, QFont::DemiBold);
    static const PaintedFont normal(15);
    return emphasised ? demiBold : normal;
}
const PaintedFont& timeFont()
{
    static const PaintedFont f(13);
    return f;
}
const PaintedFont& badgeFont()
{
    static const PaintedFont f(12, QFont::Bold);
    return f;
}

} // namespace

ChatListRowDrawing::ChatListRowDrawing(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_markColor(Theme::secondaryLabel()), m_badgeColor(Theme::blue())
{
    setAntialiasing(true);
    setOpaquePainting(false);
    changed();
}

QStringList ChatListRowDrawing::drawnTexts() const
{
    QStringList texts{m_title, m_preview, m_timeText};
    if (m_unread)
        texts.append(m_badgeText);
    return texts;
}

void ChatListRowDrawing::changed()
{
    // The line's height is its tallest column's: the avatar, the name over the preview, or the time over the
    // unread count.
    const qreal texts = titleFont(m_emphasised).metrics.height() + lineGap + previewFont(m_emphasised).metrics.height();
    const qreal count = m_unread ? std::max(mentionSize, badgeFont().metrics.height() + 4) : badgeLine;
    setImplicitHeight(std::max({m_avatarSize, texts, timeFont().metrics.height() + timeGap + count}));
    // A row handed to another chat sets all of its properties at once: it is laid out once, before the frame.
    polish();
    Q_EMIT contentChanged();
}

void ChatListRowDrawing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void ChatListRowDrawing::updatePolish()
{
    layOut();
}

void ChatListRowDrawing::layOut()
{
    const qreal w = width();
    const qreal h = height();
    const qreal s = m_avatarSize;
    m_avatarRect = QRectF(0, (h - s) / 2, s, s);
    const qreal channelBadge = AvatarStyle::badgeSize(s);
    // Aligned to the avatar's bottom-right corner, then moved 2 points out of it.
    const QPointF channelBadgeAt = m_avatarRect.topLeft() + QPointF(s - channelBadge + 2, s - channelBadge + 2);
    m_channelBadge = m_showsChannelBadge ? QRectF(channelBadgeAt, QSizeF(channelBadge, channelBadge)) : QRectF();
    // The ring sits over the disc's edge; the whole badge hangs 3 points past the corner.
    m_groupBadge = m_group ? QRectF(m_avatarRect.topLeft() + QPointF(s - groupBadgeSize + 5, s - groupBadgeSize + 5),
                                    QSizeF(groupBadgeSize, groupBadgeSize))
                           : QRectF();

    // The time's column, against the trailing edge: the time, and under it the unread count.
    const QFontMetricsF& time = timeFont().metrics;
    const QFontMetricsF& badge = badgeFont().metrics;
    const qreal timeWidth = time.horizontalAdvance(m_timeText);
    const QSizeF badgeSize(std::max(badge.horizontalAdvance(m_badgeText) + 14, badge.height() + 4), badge.height() + 4);
    const qreal countWidth = m_unread ? (m_mentioned ? mentionSize + mentionGap : 0) + badgeSize.width() : 1;
    const qreal countHeight = m_unread ? std::max(m_mentioned ? mentionSize : 0, badgeSize.height()) : badgeLine;
    const qreal rightWidth = std::max(timeWidth, countWidth);
    const qreal rightHeight = time.height() + timeGap + countHeight;
    qreal y = (h - rightHeight) / 2;
    m_timeAt = QPointF(w - timeWidth, y + time.ascent());
    y += time.height() + timeGap;
    m_badge = m_unread ? QRectF(QPointF(w - badgeSize.width(), y + (countHeight - badgeSize.height()) / 2), badgeSize)
                       : QRectF();
    m_mentionMark = m_unread && m_mentioned
        ? QRectF(w - badgeSize.width() - mentionGap - mentionSize, y + (countHeight - mentionSize) / 2, mentionSize,
                 mentionSize)
        : QRectF();

    // The name and the preview take what the avatar and the time leave; a long one is cut, never pushes them.
    const qreal textX = s + columnGap;
    const qreal textWidth = std::max<qreal>(0, w - textX - columnGap - timeMargin - rightWidth);
    const QFontMetricsF& title = titleFont(m_emphasised).metrics;
    const QFontMetricsF& preview = previewFont(m_emphasised).metrics;
    const qreal textsHeight = title.height() + lineGap + preview.height();
    y = (h - textsHeight) / 2;
    const qreal titleWidth = std::max<qreal>(0, textWidth - (m_marked ? m_markSize + markGap : 0));
    m_shownTitle = title.elidedText(m_title, Qt::ElideRight, titleWidth);
    m_titleAt = QPointF(textX, y + title.ascent());
    m_mark = m_marked ? QRectF(textX + title.horizontalAdvance(m_shownTitle) + markGap,
                               y + (title.height() - m_markSize) / 2, m_markSize, m_markSize)
                      : QRectF();
    y += title.height() + lineGap;
    m_previewAt = QPointF(textX, y + preview.ascent());
    m_shownPreview = preview.elidedText(m_preview, Qt::ElideRight, textWidth);
    update();
    Q_EMIT geometryLaidOut();
}

void ChatListRowDrawing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    // The avatar's disc and initial, unless the photo beneath covers them.
    if (!m_photoShown)
        paintAvatarDisc(*painter, m_avatarRect, m_title);
    if (!m_channelBadge.isEmpty())
        paintChannelBadge(*painter, m_channelBadge, m_channelType);
    if (!m_groupBadge.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::barBackground());
        painter->drawEllipse(m_groupBadge);
        painter->setBrush(Theme::blue());
        painter->drawEllipse(m_groupBadge.adjusted(2, 2, -2, -2));
        if (QSvgRenderer* icon = SymbolIcon::shared(QStringLiteral("person.3.fill"), Qt::white))
            icon->render(painter, m_groupBadge.adjusted(6, 6, -6, -6));
    }

    painter->setPen(QColor(Qt::black));
    painter->setFont(titleFont(m_emphasised).font);
    painter->drawText(m_titleAt, m_shownTitle);
    if (!m_mark.isEmpty()) {
        if (QSvgRenderer* icon = SymbolIcon::shared(m_markSymbol, m_markColor)) {
            painter->save();
            painter->setOpacity(m_markColor.alphaF());
            icon->render(painter, m_mark);
            painter->restore();
        }
    }
    painter->setPen(m_emphasised ? QColor(Qt::black) : Theme::secondaryLabel());
    painter->setFont(previewFont(m_emphasised).font);
    painter->drawText(m_previewAt, m_shownPreview);

    painter->setPen(m_emphasised ? Theme::blue() : Theme::secondaryLabel());
    painter->setFont(timeFont().font);
    painter->drawText(m_timeAt, m_timeText);

    if (!m_mentionMark.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(u"orange"));
        painter->drawEllipse(m_mentionMark);
        painter->setPen(Qt::white);
        painter->setFont(badgeFont().font);
        painter->drawText(m_mentionMark, Qt::AlignCenter, QStringLiteral("@"));
    }
    if (!m_badge.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_badgeColor);
        painter->drawRoundedRect(m_badge, m_badge.height() / 2, m_badge.height() / 2);
        painter->setPen(Qt::white);
        painter->setFont(badgeFont().font);
        painter->drawText(m_badge, Qt::AlignCenter, m_badgeText);
    }
}
