#include "orderrowdrawing.h"

#include "orders/orderlistmenus.h"
#include "orders/ordersscreencontroller.h"
#include "theme/paintedfont.h"
#include "theme/theme.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using marovelle::OrderStatusChip;
using marovelle::Theme;

namespace {

// The sizes of the list's design, in points.
constexpr qreal padding = 3;        // above the first line and below the last
constexpr qreal lineGap = 6;        // between the lines
constexpr qreal sideGap = 8;        // between the number and the capsule, the customer and the total
constexpr qreal capsuleMargin = 9;  // beside the capsule's text
constexpr qreal capsulePadding = 4; // above and below it
constexpr qreal capsuleMaxWidth = 160;
constexpr float capsuleAlpha = 0.15f;
// A line width no text of a row reaches.
constexpr qreal unbounded = 1e6;

const QColor& unknownTint()
{
    static const QColor colour(0x8e, 0x8e, 0x93);
    return colour;
}
const QColor& dateColor()
{
    static const QColor colour(0xa0, 0xa0, 0xa8);
    return colour;
}

// The number and the total.
const PaintedFont& strongText()
{
    static const PaintedFont f(15, QFont::DemiBold);
    return f;
}
const PaintedFont& customerText()
{
    static const PaintedFont f(14);
    return f;
}
// The date line and the extra lines.
const PaintedFont& smallText()
{
    static const PaintedFont f(12);
    return f;
}
const PaintedFont& statusText()
{
    static const PaintedFont f(11, QFont::DemiBold);
    return f;
}

// A line of text takes whole points, as a text item of the same font does.
qreal lineHeight(const QFontMetricsF& metrics)
{
    return std::ceil(metrics.height());
}

// The width a text item gives a line: its advance, and what a last glyph reaches past it.
qreal naturalWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(unbounded);
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

// Where a centred item's middle lies, as anchors place it: an odd whole size is centred on the pixel below its
// middle, so that it stays on whole pixels.
qreal middle(qreal size)
{
    return int(size) % 2 ? (size + 1) / 2 : size / 2;
}

} // namespace

OrderRowDrawing::OrderRowDrawing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(false);
    m_dateLayout.setFont(smallText().font);
    m_dateLayout.setCacheEnabled(true);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_dateLayout.setTextOption(wrapping);
    findStatus();
    updateImplicitHeight();
    changed();
}

void OrderRowDrawing::setRows(QObject* object)
{
    auto* rows = qobject_cast<QAbstractItemModel*>(object);
    if (m_rows == rows)
        return;
    m_rows = rows;
    m_roleIds.clear();
    setController(m_controller); // watches the new rows
    Q_EMIT rowsChanged();
    read();
}

void OrderRowDrawing::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    Q_EMIT rowChanged();
    read();
}

void OrderRowDrawing::setController(marovelle::OrdersScreenController* controller)
{
    const bool same = m_controller == controller;
    m_controller = controller;
    for (const QMetaObject::Connection& watched : std::as_const(m_watched))
        disconnect(watched);
    m_watched.clear();
    if (m_rows) {
        m_watched.append(connect(m_rows, &QAbstractItemModel::dataChanged, this, &OrderRowDrawing::rowsDataChanged));
        m_watched.append(connect(m_rows, &QAbstractItemModel::modelReset, this, &OrderRowDrawing::read));
    }
    // The chosen extra fields and the orders' extra details change the texts of every row.
    if (m_controller)
        m_watched.append(connect(m_controller, &marovelle::OrdersScreenController::extrasRevisionChanged, this,
                                 &OrderRowDrawing::read));
    if (!same) {
        Q_EMIT rowsChanged();
        read();
    }
}

void OrderRowDrawing::setSelectedId(const QString& id)
{
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    Q_EMIT selectedChanged();
}

void OrderRowDrawing::rowsDataChanged(const QModelIndex& first, const QModelIndex& last)
{
    if (m_row >= first.row() && m_row <= last.row())
        read();
}

void OrderRowDrawing::read()
{
    if (!m_rows || m_row < 0 || m_row >= m_rows->rowCount())
        return;
    const QModelIndex index = m_rows->index(m_row, 0);
    if (m_roleIds.isEmpty()) {
        const QHash<int, QByteArray> names = m_rows->roleNames();
        for (auto it = names.begin(); it != names.end(); ++it)
            m_roleIds.insert(it.value(), it.key());
    }
    const auto value = [&](const char* name) { return m_rows->data(index, m_roleIds.value(name, -1)); };
    const bool wasSelected = isSelected();
    m_orderId = value("orderId").toString();
    m_orderNumber = value("orderNumber").toString();
    m_status = value("status").toString();
    m_customer = value("customer").toString();
    const double total = value("total").toDouble();
    m_totalText = marovelle::OrdersScreenController::money(total);
    m_dateLine = m_controller ? m_controller->dateLineFor(m_orderId, 0) : QString();
    m_extras = m_controller ? m_controller->extrasFor(m_orderId, 0) : QVariantList();
    m_extraLines.clear();
    for (const QVariant& extra : std::as_const(m_extras)) {
        const QVariantMap field = extra.value<QVariantMap>();
        m_extraLines.append(field.value(u"title"_s).toString() + u": "_s + field.value(u"value"_s).toString());
    }
    findStatus();
    wrapDateLine();
    updateImplicitHeight();
    changed();
    if (wasSelected != isSelected())
        Q_EMIT selectedChanged();
}

void OrderRowDrawing::setStatuses(const QVariantList& statuses)
{
    if (m_statuses == statuses)
        return;
    m_statuses = statuses;
    findStatus();
    changed();
}

void OrderRowDrawing::setTextColor(const QColor& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    changed();
}

QStringList OrderRowDrawing::drawnTexts() const
{
    QStringList texts{m_orderNumber, m_statusName, m_customer, m_totalText};
    if (!m_dateLine.isEmpty())
        texts.append(m_dateLine);
    texts.append(m_extraLines);
    return texts;
}

void OrderRowDrawing::findStatus()
{
    // The catalog's name and colour for the key, else the key itself in gray.
    m_statusName = m_status;
    m_statusTint = unknownTint();
    for (const QVariant& entry : std::as_const(m_statuses)) {
        const OrderStatusChip chip = entry.value<OrderStatusChip>();
        if (chip.key == m_status) {
            m_statusName = chip.name;
            m_statusTint = chip.color;
            break;
        }
    }
}

void OrderRowDrawing::changed()
{
    // A row handed to another order sets all of its properties at once: it is laid out once, before the frame.
    polish();
    Q_EMIT contentChanged();
}

void OrderRowDrawing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        wrapDateLine();
        updateImplicitHeight();
    }
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void OrderRowDrawing::wrapDateLine()
{
    m_dateLayout.setText(m_dateLine);
    m_dateLayout.beginLayout();
    // Before the row has its width the line stays whole, rather than broken at every letter.
    const qreal lineWidth = width() > 0 ? width() : unbounded;
    qreal y = 0;
    for (QTextLine line = m_dateLayout.createLine(); line.isValid(); line = m_dateLayout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_dateLayout.endLayout();
    m_dateHeight = m_dateLine.isEmpty() ? 0 : std::ceil(y);
}

void OrderRowDrawing::updateImplicitHeight()
{
    const qreal first =
        std::max(lineHeight(strongText().metrics), lineHeight(statusText().metrics) + 2 * capsulePadding);
    const qreal second = std::max(lineHeight(customerText().metrics), lineHeight(strongText().metrics));
    qreal height = padding + first + lineGap + second + padding;
    if (!m_dateLine.isEmpty())
        height += lineGap + m_dateHeight;
    height += m_extraLines.size() * (lineGap + lineHeight(smallText().metrics));
    setImplicitHeight(height);
}

void OrderRowDrawing::updatePolish()
{
    layOut();
}

void OrderRowDrawing::layOut()
{
    const qreal w = width();
    const QFontMetricsF& strong = strongText().metrics;
    const QFontMetricsF& customer = customerText().metrics;
    const QFontMetricsF& small = smallText().metrics;
    const QFontMetricsF& status = statusText().metrics;
    const qreal strongHeight = lineHeight(strong);

    // The number, cut short of the capsule; the capsule at the right, as wide as its name up to a limit.
    const qreal statusHeight = lineHeight(status);
    const qreal capsuleHeight = statusHeight + 2 * capsulePadding;
    const qreal first = std::max(strongHeight, capsuleHeight);
    qreal y = padding;
    const qreal statusWidth = naturalWidth(m_statusName, statusText().font);
    const qreal capsuleWidth = std::min(statusWidth + 2 * capsuleMargin, capsuleMaxWidth);
    m_badgeRect = QRectF(w - capsuleWidth, y + middle(first) - middle(capsuleHeight), capsuleWidth, capsuleHeight);
    const qreal labelWidth = std::min(statusWidth, capsuleWidth - 2 * capsuleMargin);
    m_statusLabel = {QPointF(m_badgeRect.x() + middle(capsuleWidth) - middle(labelWidth),
                             m_badgeRect.y() + middle(capsuleHeight) - middle(statusHeight) + status.ascent()),
                     status.elidedText(m_statusName, Qt::ElideRight, labelWidth)};
    m_number = {QPointF(0, y + middle(first) - middle(strongHeight) + strong.ascent()),
                strong.elidedText(m_orderNumber, Qt::ElideRight, w - capsuleWidth - sideGap)};
    y += first + lineGap;

    // The customer, cut short of the total; the total whole at the right.
    const qreal customerHeight = lineHeight(customer);
    const qreal second = std::max(customerHeight, strongHeight);
    const qreal totalWidth = naturalWidth(m_totalText, strongText().font);
    m_customerLine = {QPointF(0, y + middle(second) - middle(customerHeight) + customer.ascent()),
                      customer.elidedText(m_customer, Qt::ElideRight, w - totalWidth - sideGap)};
    m_total = {QPointF(w - totalWidth, y + middle(second) - middle(strongHeight) + strong.ascent()), m_totalText};
    y += second;

    if (!m_dateLine.isEmpty()) {
        y += lineGap;
        m_dateAt = QPointF(0, y);
        y += m_dateHeight;
    }

    m_extrasShown.clear();
    for (const QString& extra : std::as_const(m_extraLines)) {
        y += lineGap;
        m_extrasShown.append({QPointF(0, y + small.ascent()), small.elidedText(extra, Qt::ElideRight, w)});
        y += lineHeight(small);
    }
    update();
}

void OrderRowDrawing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    painter->setPen(m_textColor);
    painter->setFont(strongText().font);
    painter->drawText(m_number.at, m_number.text);

    QColor fill = m_statusTint;
    fill.setAlphaF(capsuleAlpha);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(m_badgeRect, m_badgeRect.height() / 2, m_badgeRect.height() / 2);
    painter->setPen(m_statusTint);
    painter->setFont(statusText().font);
    painter->drawText(m_statusLabel.at, m_statusLabel.text);

    painter->setPen(Theme::secondaryLabel());
    painter->setFont(customerText().font);
    painter->drawText(m_customerLine.at, m_customerLine.text);
    painter->setPen(Theme::blue());
    painter->setFont(strongText().font);
    painter->drawText(m_total.at, m_total.text);

    if (!m_dateLine.isEmpty()) {
        painter->setPen(dateColor());
        m_dateLayout.draw(painter, m_dateAt);
    }

    painter->setPen(Theme::secondaryLabel());
    painter->setFont(smallText().font);
    for (const Line& extra : std::as_const(m_extrasShown))
        painter->drawText(extra.at, extra.text);
}
