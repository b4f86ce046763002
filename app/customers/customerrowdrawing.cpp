/*
 * Turns a customer's properties into one painted list row in three steps. A setter given a new
 * value calls changed(), which renews the implicit height and requests a polish; updatePolish()
 * then has layOut() store rectangles, baselines and elided strings; paint() draws from them. A
 * resize enters at the polish step. Badge rectangles and channel keys are matched by index, so a
 * change of channels has to be laid out before it is painted.
 */
#include "customerrowdrawing.h"

#include "customers/customerlabel.h"
#include "icons/symbolicon.h"
#include "theme/avatarpainting.h"
#include "theme/paintedfont.h"
#include "theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

using namespace Qt::StringLiterals;
using marovelle::Theme;

namespace {

// The sizes of the list's design, in points.
constexpr qreal avatarGap = 12;      // between the avatar, the texts and the badges
constexpr qreal badgesMargin = 8;    // before the badges
constexpr qreal lineGap = 3;         // between the name, the contact line and the chips
constexpr qreal chipGap = 5;
constexpr qreal chipMaxWidth = 160;
// Leaves 8 points for text once a chip's 16 points of side padding are taken.
constexpr qreal chipMinBudget = 24;
constexpr int maxChips = 3;
constexpr qreal badgeSize = 22;
constexpr qreal badgeOverlap = 6;
constexpr QSizeF tagButtonSize{24, 18}; // a 12-point symbol in 6 and 3 points of padding

const PaintedFont& titleText()
{
    static const PaintedFont f(17, QFont::DemiBold);
    return f;
}
const PaintedFont& contactText()
{
    static const PaintedFont f(14);
    return f;
}
const PaintedFont& chipText()
{
    static const PaintedFont f(11, QFont::DemiBold);
    return f;
}

// A label as the chooser hands it over.
marovelle::CustomerLabel labelAt(const QVariantList& labels, qsizetype index)
{
    // A variant that cannot be converted gives a default label; the index must be in range.
    return labels.at(index).value<marovelle::CustomerLabel>();
}

} // namespace

CustomerRowDrawing::CustomerRowDrawing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(false);
    changed();
}

void CustomerRowDrawing::setDisplayName(const QString& name)
{
    if (m_displayName == name)
        return;
    m_displayName = name;
    changed();
}

void CustomerRowDrawing::setContactLine(const QString& line)
{
    if (m_contactLine == line)
        return;
    m_contactLine = line;
    changed();
}

void CustomerRowDrawing::setChannels(const QStringList& channels)
{
    if (m_channels == channels)
        return;
    m_channels = channels;
    changed();
}

void CustomerRowDrawing::setLabels(const QVariantList& labels)
{
    if (m_labels == labels)
        return;
    m_labels = labels;
    changed();
}

void CustomerRowDrawing::setTaggable(bool taggable)
{
    if (m_taggable == taggable)
        return;
    m_taggable = taggable;
    changed();
}

void CustomerRowDrawing::setTextColor(const QColor& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    changed();
}

int CustomerRowDrawing::shownChips() const
{
    return std::min<int>(int(m_labels.size()), maxChips);
}

QString CustomerRowDrawing::overflowText() const
{
    // Five labels give "+2"; up to three give an empty text, for which layOut() reserves no room.
    return m_labels.size() > maxChips ? u"+"_s + QString::number(m_labels.size() - maxChips) : QString();
}

QStringList CustomerRowDrawing::drawnTexts() const
{
    QStringList texts{m_displayName, m_contactLine};
    for (int i = 0; i < shownChips(); ++i)
        texts.append(labelAt(m_labels, i).name);
    return texts;
}

// The sum of line heights has to match columnHeight in layOut(), including the 6 points of chip
// padding, or the texts outgrow the row.
void CustomerRowDrawing::changed()
{
    // The line's height follows what it shows: the chips line only with labels or tagging.
    const qreal texts = titleText().metrics.height() + lineGap + contactText().metrics.height()
        + (showsChipsLine() ? lineGap + chipText().metrics.height() + 6 : 0);
    // layOut() centres the avatar, so the extra 6 leave 3 points above and below it: the implicit
    // height is at least 56.
    setImplicitHeight(std::max(avatarSize + 6, texts));
    // A row handed to another customer sets all of its properties at once: it is laid out once, before the frame.
    polish();
    // Sent before the layout runs: counts and texts are current by now, while avatarRect and
    // tagButtonRect are renewed later and announced by geometryLaidOut().
    Q_EMIT contentChanged();
}

void CustomerRowDrawing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void CustomerRowDrawing::updatePolish()
{
    layOut();
}

void CustomerRowDrawing::layOut()
{
    const qreal w = width();
    const qreal h = height();
    m_avatarRect = QRectF(0, (h - avatarSize) / 2, avatarSize, avatarSize);

    const qsizetype badgeCount = m_channels.size();
    // Each badge after the first adds 22 - 6 = 16 points, so three take 3 * 22 - 2 * 6 = 54 and
    // the last one ends at the right edge.
    const qreal badgesWidth = badgeCount > 0 ? badgeCount * badgeSize - (badgeCount - 1) * badgeOverlap : 0;
    m_badges.clear();
    for (qsizetype i = 0; i < badgeCount; ++i)
        m_badges.append(QRectF(w - badgesWidth + i * (badgeSize - badgeOverlap), (h - badgeSize) / 2, badgeSize,
                               badgeSize));

    // The texts take what the avatar and the badges leave; a long name or chips line is cut, never pushes them.
    const qreal columnX = avatarSize + avatarGap;
    // With a width of 300 and three badges: 300 - 62 - 12 - 8 - 54 = 164. Both gaps are taken off
    // even without badges, and the floor of zero keeps a narrow row from asking for a negative
    // width.
    const qreal columnWidth = std::max<qreal>(0, w - columnX - avatarGap - badgesMargin - badgesWidth);
    const QFontMetricsF& title = titleText().metrics;
    const QFontMetricsF& contact = contactText().metrics;
    const QFontMetricsF& chip = chipText().metrics;
    const qreal chipHeight = chip.height() + 6;
    const qreal columnHeight = title.height() + lineGap + contact.height()
        + (showsChipsLine() ? lineGap + chipHeight : 0);
    qreal y = (h - columnHeight) / 2;
    // drawText() at a point expects the baseline, hence the ascent added to the line's top.
    m_titleAt = QPointF(columnX, y + title.ascent());
    m_shownTitle = title.elidedText(m_displayName, Qt::ElideRight, columnWidth);
    y += title.height() + lineGap;
    m_contactAt = QPointF(columnX, y + contact.ascent());
    m_shownContact = contact.elidedText(m_contactLine, Qt::ElideRight, columnWidth);
    y += contact.height() + lineGap;

    // The chips share what "+N" and the tag button leave.
    m_chips.clear();
    // Emptied on each pass because paint() takes an empty rectangle as nothing to draw; a kept one
    // would still show after its labels or tagging had gone.
    m_overflowRect = QRectF();
    m_tagButtonRect = QRectF();
    const int shown = shownChips();
    const QString overflow = overflowText();
    const qreal overflowWidth = overflow.isEmpty() ? 0 : chip.horizontalAdvance(overflow);
    const qreal fixed = (overflow.isEmpty() ? 0 : overflowWidth + chipGap)
        + (m_taggable ? tagButtonSize.width() + chipGap : 0);
    // Say 168 points, three chips, a "+2" 14 wide and the tag button: fixed is 14 + 5 + 24 + 5 =
    // 48, and each chip gets (168 - 48) / 3 - 5 = 35.
    const qreal budget = shown > 0 ? std::max(chipMinBudget, (columnWidth - fixed) / shown - chipGap) : 0;
    qreal x = columnX;
    for (int i = 0; i < shown; ++i) {
        const marovelle::CustomerLabel label = labelAt(m_labels, i);
        const QString& name = label.name;
        // A short name takes less than its share and what follows moves left; the spare room is
        // not passed on to the other chips.
        const qreal chipWidth = std::min(chip.horizontalAdvance(name) + 16, std::min(chipMaxWidth, budget));
        m_chips.append({QRectF(x, y, chipWidth, chipHeight),
                        chip.elidedText(name, Qt::ElideRight, std::max<qreal>(0, chipWidth - 16)),
                        Theme::displayColor(label.colorValue())});
        x += chipWidth + chipGap;
    }
    if (!overflow.isEmpty()) {
        m_overflowRect = QRectF(x, y, overflowWidth, chip.height());
        x += overflowWidth + chipGap;
    }
    if (m_taggable)
        m_tagButtonRect = QRectF(QPointF(x, y), tagButtonSize);
    update();
    Q_EMIT geometryLaidOut();
}

void CustomerRowDrawing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    // The avatar's disc and initial (a photo, when there is one, lies over them).
    paintAvatarDisc(*painter, m_avatarRect, m_displayName);

    painter->setPen(m_textColor);
    painter->setFont(titleText().font);
    painter->drawText(m_titleAt, m_shownTitle);
    painter->setPen(Theme::secondaryLabel());
    painter->setFont(contactText().font);
    painter->drawText(m_contactAt, m_shownContact);

    painter->setFont(chipText().font);
    for (const Chip& chip : m_chips) {
        QColor fill = chip.tint;
        fill.setAlphaF(0.18f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(chip.rect, chip.rect.height() / 2, chip.rect.height() / 2);
        // The pen was switched off to fill the pill without an outline; without a new one the name
        // would not show.
        painter->setPen(chip.tint);
        // These insets are the 16 and 6 points that layOut() added around the text.
        painter->drawText(chip.rect.adjusted(8, 3, -8, -3), Qt::AlignLeft | Qt::AlignVCenter, chip.name);
    }
    if (!m_overflowRect.isEmpty()) {
        painter->setPen(Theme::secondaryLabel());
        painter->drawText(m_overflowRect, Qt::AlignLeft | Qt::AlignVCenter, overflowText());
    }
    if (!m_tagButtonRect.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::chatOther());
        painter->drawRoundedRect(m_tagButtonRect, m_tagButtonRect.height() / 2, m_tagButtonRect.height() / 2);
        // Half of 12 off the centre puts the symbol in the middle; with a null renderer the button
        // keeps its plain background.
        if (QSvgRenderer* icon = SymbolIcon::shared(tagSymbol(), Theme::secondaryLabel()))
            icon->render(painter, QRectF(m_tagButtonRect.center() - QPointF(6, 6), QSizeF(12, 12)));
    }

    // The badges overlap, each ringed in the bar's colour so that it reads as cut out of the one beneath.
    for (qsizetype i = 0; i < m_badges.size(); ++i)
        paintChannelBadge(*painter, m_badges.at(i), m_channels.at(i));
}
