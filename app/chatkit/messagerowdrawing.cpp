/*
 * Draws one row of a chat model as a single painted item: the day label, and for a bubble row the
 * highlight, avatar disc, sender's name, footer, bubble shape, quote, text and reactions. read()
 * copies the row's roles into members, layOut() turns them into rectangles and points, and paint()
 * only uses those results. Setters that can move something call layOut() at once, and laidOut is
 * emitted only when the placement handed to outside users differs. Content that is not painted
 * here, such as an attachment or an extra, is given room by its reported size, and needsParts()
 * tells whether the row has such content.
 */
#include "messagerowdrawing.h"

#include "theme/avatarpainting.h"
#include "theme/avatarstyle.h"
#include "theme/paintedfont.h"
#include "theme/theme.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using marovelle::AvatarStyle;
using marovelle::Theme;

namespace {

// The sizes of the chats' design, in points.
constexpr qreal widestColumn = 560;
constexpr qreal trailingRoom = 56 + 6; // what a bubble leaves free on the other side
constexpr qreal avatarRoomWidth = 34;
constexpr qreal avatarSize = 28;
// Used above and below the day label, so the label's strip is its text height plus 20.
constexpr qreal dayPadding = 10;
constexpr qreal partGap = 6;   // between the quote, the attachment and the text inside the bubble
constexpr qreal stackGap = 2; // between the sender's name, the bubble, the extra and the footer
constexpr qreal footerItemGap = 4;
constexpr qreal highlightRadius = 14;

const PaintedFont& dayText()
{
    // A function-local static is built on the first call, not at program load; font metrics need
    // the QGuiApplication to exist by then.
    static const PaintedFont f(12, QFont::Medium);
    return f;
}
const PaintedFont& senderText()
{
    static const PaintedFont f(12);
    return f;
}
const PaintedFont& quoteTitleText()
{
    static const PaintedFont f(11, QFont::Bold);
    return f;
}
const PaintedFont& quoteText()
{
    static const PaintedFont f(12);
    return f;
}
const PaintedFont& pillCountText()
{
    static const PaintedFont f(12);
    return f;
}
// At the text's 12 px a colour emoji draws smaller than the letters beside it, so it has 16.
const PaintedFont& pillEmojiText()
{
    // The family is set after PaintedFont has built its metrics, so they are made again from the
    // changed font. Otherwise pillSize() would measure the emoji in a different font than paint()
    // draws them in.
    static const PaintedFont f = [] {
        PaintedFont emoji(16);
        emoji.font.setFamily(Theme::emojiFamily());
        emoji.metrics = QFontMetricsF(emoji.font);
        return emoji;
    }();
    return f;
}
constexpr qreal quotePadding = 6;
constexpr qreal quoteRadius = 8;
// layOutQuote() puts all that remains of the quote into the last of these lines and elides it
// there.
constexpr int quoteTextLines = 2;
constexpr qreal pillSpacing = 3;

// A rectangle whose four corners each have their own radius, each at most half the shorter side.
QPainterPath cornered(const QRectF& r, const qreal (&radii)[4])
{
    // With this limit two corners on one side can't overlap: a 40 by 30 rectangle with radii of 18
    // gets 15 at each corner. A radius of 0 leaves a square corner, and a negative one is raised
    // to 0.
    const qreal most = std::min(r.width(), r.height()) / 2;
    const qreal tl = std::clamp(radii[0], 0.0, most);
    const qreal tr = std::clamp(radii[1], 0.0, most);
    const qreal br = std::clamp(radii[2], 0.0, most);
    const qreal bl = std::clamp(radii[3], 0.0, most);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock, so a start of 90 with a sweep of
    // -90 runs clockwise from the top to the right. The path goes clockwise round the rectangle,
    // and each arc starts where the line before it ended.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

// The model's roles the drawing reads, looked up by name once per model (-1: the chat has none by that name).
struct MessageRowDrawing::Roles {
    int kind = -1, dayLabel = -1, showsDay = -1, messageId = -1, mine = -1, highlighted = -1, framed = -1,
        pending = -1, hasQuote = -1, attachment = -1, showsText = -1, textHighlights = -1, hasReactions = -1,
        showsSenderName = -1, senderName = -1, avatarUrl = -1, bodyText = -1, corners = -1, footerText = -1,
        footerItem = -1, quoteTitle = -1, quoteText = -1, reactionPills = -1;

    Roles() = default;
    explicit Roles(const QAbstractItemModel& model)
    {
        const QHash<int, QByteArray> names = model.roleNames();
        // Each role name the model offers is matched against the list, and a match stores its
        // number in the field. Unknown names give a null pointer and are skipped. Note that
        // "isPending" fills `pending`; the other fields carry the role's own name.
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            const QByteArray& name = it.value();
            int* role = name == "kind"              ? &kind
                : name == "dayLabel"                ? &dayLabel
                : name == "showsDay"                ? &showsDay
                : name == "messageId"               ? &messageId
                : name == "mine"                    ? &mine
                : name == "highlighted"             ? &highlighted
                : name == "framed"                  ? &framed
                : name == "isPending"               ? &pending
                : name == "hasQuote"                ? &hasQuote
                : name == "attachment"              ? &attachment
                : name == "showsText"               ? &showsText
                : name == "textHighlights"          ? &textHighlights
                : name == "hasReactions"            ? &hasReactions
                : name == "showsSenderName"         ? &showsSenderName
                : name == "senderName"              ? &senderName
                : name == "avatarUrl"               ? &avatarUrl
                : name == "bodyText"                ? &bodyText
                : name == "corners"                 ? &corners
                : name == "footerText"              ? &footerText
                : name == "footerItem"              ? &footerItem
                : name == "quoteTitle"              ? &quoteTitle
                : name == "quoteText"               ? &quoteText
                : name == "reactionPills"           ? &reactionPills
                                                    : nullptr;
            if (role)
                *role = it.key();
        }
    }
};

// The footer font is built from m_footerPixelSize, so that member must be declared before
// m_footerFont in the class, as members are initialised in declaration order.
MessageRowDrawing::MessageRowDrawing(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_bodyFont(Theme::bodyFont()), m_footerFont(m_footerPixelSize)
{
    setAntialiasing(true);
    setOpaquePainting(false);
}

// Defined here, where Roles is a complete type: the unique_ptr that holds it can't be destroyed
// where Roles is only declared.
MessageRowDrawing::~MessageRowDrawing() = default;

QObject* MessageRowDrawing::rows() const
{
    return m_rows;
}

// An object that is not an item model casts to null and counts as no model: the old connections
// and roles go, and read() resets the content to its defaults.
void MessageRowDrawing::setRows(QObject* object)
{
    auto* rows = qobject_cast<QAbstractItemModel*>(object);
    if (m_rows == rows)
        return;
    if (m_rows) {
        disconnect(m_dataChanged);
        disconnect(m_reset);
    }
    m_rows = rows;
    // Role numbers belong to one model, so they are dropped with it and looked up again for the
    // next one.
    m_roles.reset();
    if (rows) {
        m_roles = std::make_unique<Roles>(*rows);
        // Changed data is first checked against this item's row in rowsDataChanged(); a reset
        // always reads the row again.
        m_dataChanged = connect(rows, &QAbstractItemModel::dataChanged, this, &MessageRowDrawing::rowsDataChanged);
        m_reset = connect(rows, &QAbstractItemModel::modelReset, this, &MessageRowDrawing::read);
    }
    // While rowsChanged is handled the content is still that of the former model; read() replaces
    // it just after and then emits contentChanged.
    Q_EMIT rowsChanged();
    read();
}

// A negative row is allowed and shows nothing of the model: read() then fills every field with its
// default.
void MessageRowDrawing::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    Q_EMIT rowChanged();
    read();
}

// The new font needs no separate invalidation, because layOutText() compares it with the font of
// the last text layout.
void MessageRowDrawing::setBodyFont(const QFont& font)
{
    if (m_bodyFont == font)
        return;
    m_bodyFont = font;
    Q_EMIT styleChanged();
    layOut();
}

void MessageRowDrawing::setFooterPixelSize(qreal size)
{
    if (m_footerPixelSize == size)
        return;
    m_footerPixelSize = size;
    // The font and its metrics are rebuilt together, as layOut() measures the footer with the
    // metrics and paint() draws with the font.
    m_footerFont = PaintedFont(size);
    Q_EMIT styleChanged();
    layOut();
}

void MessageRowDrawing::setAvatarName(const QString& name)
{
    m_avatarNameSet = true;
    if (m_avatarName == name)
        return;
    m_avatarName = name;
    Q_EMIT contentChanged();
    // layOut() takes no measure from the name, so a repaint is enough.
    update();
}

void MessageRowDrawing::setAvatarUrl(const QString& url)
{
    // From the first call on, avatarPhoto() uses this URL instead of the row's own avatarUrl, even
    // when it is empty.
    m_avatarUrlSet = true;
    if (m_avatarUrl == url)
        return;
    m_avatarUrl = url;
    Q_EMIT contentChanged();
    // No repaint is asked for: paint() draws only the disc and the initial, and the URL matters
    // only to the photo above them.
    followNeedsParts();
}

// Every step of a drag lays the row out again, since the highlight, avatar and column all start
// from m_dragX. The text is not broken into lines again, because layOutText() finds its inputs
// unchanged.
void MessageRowDrawing::setDragX(qreal x)
{
    if (m_dragX == x)
        return;
    m_dragX = x;
    Q_EMIT dragXChanged();
    followNeedsParts();
    layOut();
}

void MessageRowDrawing::setExtraShown(bool shown)
{
    if (m_extraShown == shown)
        return;
    m_extraShown = shown;
    Q_EMIT extraShownChanged();
    followNeedsParts();
    layOut();
}

// Switches between a quote painted here, measured by layOutQuote(), and one left to a part, whose
// room comes from m_quoteSize.
void MessageRowDrawing::setQuoteDrawn(bool drawn)
{
    if (m_quoteDrawn == drawn)
        return;
    m_quoteDrawn = drawn;
    Q_EMIT styleChanged();
    Q_EMIT contentChanged();
    followNeedsParts();
    layOut();
}

void MessageRowDrawing::setReactionsDrawn(bool drawn)
{
    if (m_reactionsDrawn == drawn)
        return;
    m_reactionsDrawn = drawn;
    Q_EMIT styleChanged();
    Q_EMIT contentChanged();
    followNeedsParts();
    layOut();
}

// A pill without a count gives just its emoji; one with the count "3" gives the emoji, a space and
// 3. The list is empty when the reactions are not drawn here.
QStringList MessageRowDrawing::shownReactions() const
{
    QStringList shown;
    if (hasReactions() && m_reactionsDrawn) {
        for (const Pill& pill : m_pills)
            shown.append(pill.count.isEmpty() ? pill.emoji : pill.emoji + u' ' + pill.count);
    }
    return shown;
}

// m_reactionsAt is relative to the bubble's top-left corner, unlike m_extraAt and m_footerItemAt,
// which are in the item's own coordinates.
QRectF MessageRowDrawing::reactionsRect() const
{
    return hasReactions() && m_reactionsDrawn ? QRectF(m_bubble.topLeft() + m_reactionsAt, m_pillSize) : QRectF();
}

// True as soon as one thing in the row can't be served by this drawing alone. A drag counts only
// to the right, with m_dragX above 0. Whatever changes one of these conditions has to call
// followNeedsParts() afterwards.
bool MessageRowDrawing::needsParts() const
{
    return isCard() || !avatarPhoto().isEmpty() || quoteIsPart() || hasAttachment() || reactionsArePart()
        || (isBubble() && m_extraShown) || hasFooterItem() || m_dragX > 0;
}

void MessageRowDrawing::followNeedsParts()
{
    if (m_needsParts == needsParts())
        return;
    // The two values are known to differ here, so flipping the stored one makes it equal to
    // needsParts() without asking again.
    m_needsParts = !m_needsParts;
    Q_EMIT needsPartsChanged();
}

// layOut() compares this snapshot before and after its work to decide on laidOut. A new position
// that others rely on must be added here, or its changes go unannounced. The highlight and the
// footer text's rectangle are absent, as paint() uses them itself. The values must keep the order
// of Placement's fields.
MessageRowDrawing::Placement MessageRowDrawing::placement() const
{
    return {m_maxColumnWidth, m_bodyY, m_bodyHeight, m_shapeHeight, m_bodyTop, m_textTop, sideInset(), inset(),
            m_bubble, m_avatar, m_sender, m_reactionsAt, m_extraAt, m_footerItemAt};
}

QUrl MessageRowDrawing::avatarPhoto() const
{
    return avatarDrawn() ? AvatarStyle::photoUrl(m_avatarUrlSet ? m_avatarUrl : m_senderAvatarUrl) : QUrl();
}

QColor MessageRowDrawing::foreground() const
{
    return m_mine ? QColor(Qt::white) : QColor(Qt::black);
}

QColor MessageRowDrawing::fillColor() const
{
    return m_mine ? Theme::chatMe() : Theme::chatOther();
}

// Texts appear in a fixed order: day, sender, quote title, quote, body, footer, reactions,
// initial. Empty ones among the first six are left out, so an index doesn't identify a kind of
// text.
QStringList MessageRowDrawing::drawnTexts() const
{
    QStringList texts;
    const QString shown[] = {dayLabel(), shownSenderName(), shownQuoteTitle(), shownQuoteText(), shownText(), footerText()};
    for (const QString& text : shown) {
        if (!text.isEmpty())
            texts.append(text);
    }
    texts.append(shownReactions());
    if (avatarDrawn())
        texts.append(AvatarStyle::initial(shownAvatarName()));
    return texts;
}

QStringList MessageRowDrawing::shownHighlights() const
{
    QStringList runs;
    if (showsText()) {
        // read() has kept only runs that lie inside m_bodyText, so each one yields its full
        // length.
        for (const QTextLayout::FormatRange& range : m_highlights)
            runs.append(m_bodyText.mid(range.start, range.length));
    }
    return runs;
}

void MessageRowDrawing::rowsDataChanged(const QModelIndex& from, const QModelIndex& to)
{
    // Both ends are included: a change of rows 3 to 5 is read by the items at 3, 4 and 5. Which
    // roles changed is not looked at, so any change reads the whole row.
    if (m_row >= from.row() && m_row <= to.row())
        read();
}

// Copies all the roles at once, so that layOut() and paint() never go back to the model. A missing
// role, model or row gives an empty QVariant, which turns into an empty string, false or an empty
// list.
void MessageRowDrawing::read()
{
    const QModelIndex index = m_rows && m_roles && m_row >= 0 ? m_rows->index(m_row, 0) : QModelIndex();
    const auto value = [&](int role) { return index.isValid() && role >= 0 ? index.data(role) : QVariant(); };
    // Stands in when there is no model: all its roles are -1, so the same code below resets every
    // field.
    static const Roles none;
    const Roles& r = m_roles ? *m_roles : none;
    m_kind = value(r.kind).toString();
    m_messageId = value(r.messageId).toString();
    m_dayLabel = value(r.dayLabel).toString();
    m_showsDay = value(r.showsDay).toBool();
    m_mine = value(r.mine).toBool();
    m_highlighted = value(r.highlighted).toBool();
    const QVariant framed = value(r.framed);
    // A model without this role means a framed bubble, so the missing value is told apart from
    // false; toBool() alone would make it false.
    m_framed = framed.isValid() ? framed.toBool() : true;
    m_pending = value(r.pending).toBool();
    m_hasQuote = value(r.hasQuote).toBool();
    m_attachment = value(r.attachment).toString();
    m_showsText = value(r.showsText).toBool();
    m_hasReactions = value(r.hasReactions).toBool();
    m_showsSenderName = value(r.showsSenderName).toBool();
    m_senderName = value(r.senderName).toString();
    m_senderAvatarUrl = value(r.avatarUrl).toString();
    m_bodyText = value(r.bodyText).toString();
    m_highlights.clear();
    for (const QVariant& run : value(r.textHighlights).toList()) {
        const QVariantMap map = run.toMap();
        QTextLayout::FormatRange range;
        range.start = map.value(u"start"_s).toInt();
        range.length = map.value(u"length"_s).toInt();
        range.format.setFontWeight(QFont::Bold);
        range.format.setForeground(map.value(u"color"_s).value<QColor>());
        range.format.setBackground(map.value(u"background"_s).value<QColor>());
        // Runs that are empty or reach outside the text are dropped: in a body of 10 characters, a
        // start of 8 with a length of 3 ends at 11 and is left out.
        if (range.start >= 0 && range.length > 0 && range.start + range.length <= m_bodyText.size())
            m_highlights.append(range);
    }
    m_footerText = value(r.footerText).toString();
    m_footerItem = value(r.footerItem).toString();
    m_quoteTitle = m_hasQuote ? value(r.quoteTitle).toString() : QString();
    m_quoteText = m_hasQuote ? value(r.quoteText).toString() : QString();
    // layOutQuote() reuses its lines as long as the width is the same and doesn't compare the
    // text. Its widths are never negative, so -1 forces the new quote to be broken into lines.
    m_quoteLinesWidth = -1;
    m_pills.clear();
    if (m_hasReactions) {
        for (const QVariant& pill : value(r.reactionPills).toList()) {
            const QVariantMap map = pill.toMap();
            m_pills.append({map.value(u"emoji"_s).toString(), map.value(u"count"_s).toString()});
        }
    }
    const QVariantList corners = value(r.corners).toList();
    // The order is top-left, top-right, bottom-right, bottom-left, as cornered() reads it. A list
    // that doesn't have exactly four entries is ignored, and all corners get 18.
    for (int i = 0; i < 4; ++i)
        m_corners[i] = corners.size() == 4 ? corners.at(i).toReal() : 18;
    // Listeners get the new content while the positions are still the old ones; laidOut follows
    // from layOut() if any of them moved.
    Q_EMIT contentChanged();
    followNeedsParts();
    layOut();
}

void MessageRowDrawing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height is a result of the layout, through setImplicitHeight(), and nothing in layOut()
    // reads it, so a change of height alone needs no new layout.
    if (newGeometry.width() != oldGeometry.width())
        layOut();
}

void MessageRowDrawing::updatePolish()
{
    layOut();
}

void MessageRowDrawing::layOutText(qreal width)
{
    // Breaking text into lines is the costly step, so it is skipped while width, font, text and
    // highlights are those of the last run. Anything else that comes to affect the lines has to
    // join this comparison.
    if (m_textWidthLaidOut == width && m_textFont == m_bodyFont && m_textLaidOut == m_bodyText
        && m_highlightsLaidOut == m_highlights)
        return;
    m_textLaidOut = m_bodyText;
    m_highlightsLaidOut = m_highlights;
    m_textFont = m_bodyFont;
    m_textWidthLaidOut = width;

    // Plain text: a line break is a line of its own.
    QString text = m_bodyText;
    // One character replaces one character, so the highlights' offsets into m_bodyText stay right
    // for this copy.
    text.replace(u'\n', QChar::LineSeparator);
    // The number of lines the text has without wrapping: "a\nb" has 2, so only a third line means
    // that something wrapped.
    const qsizetype paragraphs = text.count(QChar::LineSeparator) + 1;
    const auto layOutLines = [&](Qt::Alignment alignment) {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_text.setTextOption(option);
        m_text.beginLayout();
        qreal y = 0;
        qreal widest = 0;
        int lines = 0;
        for (QTextLine line = m_text.createLine(); line.isValid(); line = m_text.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            // The natural width is that of the text itself, not the line width set above, so a
            // short message gets a narrow bubble.
            widest = std::max(widest, line.naturalTextWidth());
            ++lines;
        }
        m_text.endLayout();
        m_textHeight = y;
        return std::pair{lines > paragraphs, widest};
    };
    m_text.setText(text);
    m_text.setFont(m_bodyFont);
    // The highlighted runs are bold: they are laid out as drawn.
    m_text.setFormats(m_highlights);
    // A text that fits is drawn from the bubble's left edge, whatever its direction, as the bubble is only as
    // wide as its widest line; one that wrapped fills the width and keeps its own direction's alignment.
    const auto [wraps, widest] = layOutLines(Qt::AlignLeft | Qt::AlignAbsolute);
    // Without AlignAbsolute, left alignment is mirrored for right-to-left text, so these lines go
    // to the right edge. The line breaks don't depend on alignment, so the result of the first
    // pass still holds.
    if (wraps && text.isRightToLeft())
        layOutLines(Qt::AlignLeft);
    // A fractional width is rounded up so the bubble is never narrower than its line: 120.3
    // becomes 121.
    m_textWidth = wraps ? width : std::ceil(widest);
}

// Returns the height of the quote's box for the given outer width, and leaves the title and lines
// for paint() in m_quoteTitleShown and m_quoteLines.
qreal MessageRowDrawing::layOutQuote(qreal width)
{
    const qreal textWidth = std::max<qreal>(0, width - 2 * quotePadding);
    if (m_quoteLinesWidth != textWidth) {
        m_quoteLinesWidth = textWidth;
        m_quoteTitleShown = quoteTitleText().metrics.elidedText(m_quoteTitle, Qt::ElideRight, textWidth);
        // Wrapped at the width, the second line elided when more follows.
        m_quoteLines.clear();
        QString rest = m_quoteText;
        rest.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(rest, quoteText().font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            // One line is already stored, so this is the second and last. It takes all the
            // remaining text, not just what fits, so that elidedText() can see there is more and
            // add the ellipsis. simplified() turns further line breaks into spaces, as this is
            // drawn as a single line.
            if (m_quoteLines.size() == quoteTextLines - 1) {
                const QString last = rest.mid(line.textStart()).simplified();
                m_quoteLines.append(quoteText().metrics.elidedText(last, Qt::ElideRight, textWidth));
                break;
            }
            m_quoteLines.append(rest.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    // Padding above and below, the title, 1 point between, then the lines. At least one line is
    // counted, so a quote without text keeps its room. paint() steps down the box by the same
    // amounts, so the two must change together.
    return 2 * quotePadding + quoteTitleText().metrics.height() + 1
        + qreal(std::max<qsizetype>(1, m_quoteLines.size())) * quoteText().metrics.height();
}

QSizeF MessageRowDrawing::pillSize() const
{
    qreal width = 0;
    for (const Pill& pill : m_pills) {
        width += pillEmojiText().metrics.horizontalAdvance(pill.emoji)
            + (pill.count.isEmpty() ? 0 : pillCountText().metrics.horizontalAdvance(pill.count));
    }
    // Spacing lies only between pills: three pills have two gaps, 6 points in all. The maximum
    // keeps an empty list from giving a negative width.
    width += pillSpacing * qreal(std::max<qsizetype>(0, m_pills.size() - 1));
    const qreal height = std::max(pillEmojiText().metrics.height(), pillCountText().metrics.height());
    // The 12 is 6 points at each end, where paint() starts its first emoji; the 4 is 2 points
    // above and below the taller font.
    return QSizeF(width + 12, height + 4);
}

// Works from the inside out: the bubble's content gives the frame, the frame and its neighbours
// give the column, and the column's size gives the positions. It can be called at any time and
// starts from cleared values.
void MessageRowDrawing::layOut()
{
    const Placement before = placement();
    const qreal w = width();
    // At a width of 400 with the avatar's room taken off, this is 400 - 62 - 34 = 304; at 800
    // without it, 738 is cut to 560. Very narrow items end at 0, not below.
    m_maxColumnWidth
        = std::max<qreal>(0, std::min(widestColumn, w - trailingRoom - (m_avatarNarrows ? avatarRoomWidth : 0)));
    m_dayHeight = showsDay() ? dayPadding + dayText().metrics.height() + dayPadding : 0;
    m_bodyY = showsDay() ? m_dayHeight + 4 : 0;
    // Cleared first because the item may have shown another kind of row before: a card or a day
    // row must not keep a bubble's rectangles.
    m_bubble = m_avatar = m_sender = m_highlight = m_footer = QRectF();
    m_reactionsAt = m_extraAt = m_footerItemAt = QPointF();
    m_shapeHeight = m_bodyTop = m_textTop = 0;

    if (isBubble()) {
        const bool text = showsText();
        if (text)
            layOutText(std::max<qreal>(0, m_maxColumnWidth - 2 * sideInset()));
        const qreal textWidth = !text ? 0 : m_textWidth;
        const qreal textHeight = !text ? 0 : m_textHeight;
        // A drawn quote takes the width the rest gives it.
        const qreal contentWidth = std::max({textWidth, hasAttachment() ? m_attachmentSize.width() : 0,
                                             quoteIsPart() ? m_quoteSize.width() : 0});
        // Fixed before the quote is measured, because a drawn quote wraps to this width and
        // doesn't widen the bubble itself.
        const qreal frameWidth = std::min(m_maxColumnWidth, contentWidth + 2 * sideInset());
        const qreal quoteHeight = !hasQuote() ? 0
            : m_quoteDrawn                    ? layOutQuote(frameWidth - 2 * sideInset())
                                              : m_quoteSize.height();
        // m_bodyTop and m_textTop are measured from the bubble's top. Each step includes the gap
        // after the part it passes, so the next part can start right there.
        m_bodyTop = inset() + (hasQuote() ? quoteHeight + partGap : 0);
        m_textTop = m_bodyTop + (hasAttachment() ? m_attachmentSize.height() + partGap : 0);
        // Ends at the lowest part present: the text, else the attachment, else m_bodyTop, with the
        // inset added as the bottom margin.
        m_shapeHeight = inset()
            + (text ? m_textTop + textHeight : hasAttachment() ? m_bodyTop + m_attachmentSize.height() : m_bodyTop);
        m_pillSize = hasReactions() && m_reactionsDrawn ? pillSize() : QSizeF();
        const QSizeF reactionsSize = m_reactionsDrawn ? m_pillSize : m_reactionsSize;
        // Below the bubble, 2 points clear, or 12 points over its bottom corner.
        const qreal reactionsDrop = !hasReactions() ? 0 : m_reactionsBelow ? reactionsSize.height() + 2 : 12;
        // The frame is the coloured shape plus what the reactions reach below it. With reactions
        // 22 high that is 24 more when they lie below, and always 12 when they overlap the corner.
        const qreal frameHeight = m_shapeHeight + reactionsDrop;

        const bool sender = showsSenderName();
        const qreal senderHeight = sender ? senderText().metrics.height() : 0;
        const qreal senderWidth = sender ? senderText().metrics.horizontalAdvance(m_senderName) : 0;
        // An extra that has not reported a size yet takes no room, not even the gap before it.
        const bool extra = m_extraShown && (m_extraSize.width() > 0 || m_extraSize.height() > 0);
        const bool footerText = !m_footerText.isEmpty();
        const bool footerItem = hasFooterItem();
        const bool footer = footerText || footerItem;
        const QFontMetricsF& footerMetrics = m_footerFont.metrics;
        const qreal footerTextWidth = footerText ? footerMetrics.horizontalAdvance(m_footerText) : 0;
        const qreal footerWidth = (footerText ? 2 * m_footerPadding + footerTextWidth : 0)
            + (footerItem ? (footerText ? footerItemGap : 0) + m_footerItemSize.width() : 0);
        const qreal footerHeight = std::max(footerText ? footerMetrics.height() : 0,
                                            footerItem ? m_footerItemSize.height() : 0);

        // The widest part decides, up to the limit. The sender's name counts 6 points more because
        // it is indented by that much.
        const qreal columnWidth = std::min(m_maxColumnWidth,
                                           std::max({sender ? senderWidth + 6 : 0, frameWidth,
                                                     extra ? m_extraSize.width() : 0, footer ? footerWidth : 0}));
        const qreal columnHeight = (sender ? senderHeight + stackGap : 0) + frameHeight
            + (extra ? stackGap + m_extraSize.height() : 0) + (footer ? stackGap + footerHeight : 0);
        const qreal contentHeight = std::max(m_avatarRoom ? avatarSize : 0, columnHeight);
        const qreal columnX = m_dragX + (m_mine ? w - columnWidth : m_avatarRoom ? avatarRoomWidth : 0);
        // The column stands on the bottom of the content: beside the 28-point avatar, a column 20
        // high starts 8 points lower, so the two end level.
        const qreal columnY = m_bodyY + m_topSpace + m_padding + contentHeight - columnHeight;
        // Where a part of the column of this width starts: with the side of the message.
        const auto edge = [&](qreal itemWidth) { return columnX + (m_mine ? columnWidth - itemWidth : 0); };

        m_bodyHeight = m_topSpace + 2 * m_padding + contentHeight;
        m_highlight = QRectF(m_dragX, m_bodyY + m_topSpace, w, contentHeight + 2 * m_padding);
        if (avatarDrawn())
            m_avatar = QRectF(m_dragX, m_bodyY + m_topSpace + m_padding + contentHeight - avatarSize, avatarSize,
                              avatarSize);
        if (sender)
            m_sender = QRectF(columnX + 6, columnY, senderWidth, senderHeight);
        m_bubble = QRectF(edge(frameWidth), columnY + (sender ? senderHeight + stackGap : 0), frameWidth, frameHeight);
        // At the bubble's side below it, or 8 points in from the other side's corner.
        const qreal reactionsX = m_reactionsBelow == m_mine
            ? frameWidth - reactionsSize.width() - (m_reactionsBelow ? 0 : 8)
            : m_reactionsBelow ? 0 : 8;
        // With a shape 50 high and reactions 22 high, the top is 50 + 24 - 22 = 52 when they lie
        // below, 2 points clear, and 50 + 12 - 22 = 40 when they overlap it by 10.
        m_reactionsAt = QPointF(reactionsX, m_shapeHeight + reactionsDrop - reactionsSize.height());
        m_extraAt = QPointF(edge(m_extraSize.width()), m_bubble.bottom() + stackGap);
        if (footer) {
            const qreal x = edge(footerWidth);
            const qreal y = m_bubble.bottom() + stackGap + (extra ? m_extraSize.height() + stackGap : 0);
            // With only a footer item the text's width is 0, so this rectangle is empty and
            // paint() skips the footer text.
            m_footer = QRectF(x + (footerText ? m_footerPadding : 0), y, footerTextWidth, footerMetrics.height());
            m_footerItemAt = QPointF(x + (footerText ? m_footerPadding + footerTextWidth + footerItemGap : 0), y);
        }
    } else {
        m_bodyHeight = isCard() ? m_cardHeight : 0;
    }
    // The 4 points between the label and the body are left out for a "day" row, which is just its
    // label.
    setImplicitHeight(showsDay() ? m_dayHeight + (m_kind == u"day" ? 0 : 4) + m_bodyHeight : m_bodyHeight);
    update();
    // Users of the positions are told only when one really changed, while update() above repaints
    // in any case, as colours or texts may differ at the same places.
    if (placement() != before)
        Q_EMIT laidOut();
}

void MessageRowDrawing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    if (showsDay()) {
        painter->setPen(Theme::secondaryLabel());
        painter->setFont(dayText().font);
        painter->drawText(QRectF(0, dayPadding, width(), m_dayHeight - 2 * dayPadding),
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, m_dayLabel);
    }
    // For day rows and cards nothing more is painted here.
    if (!isBubble())
        return;

    if (m_highlighted) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgbF(1, 0.8f, 0, 0.35f));
        painter->drawRoundedRect(m_highlight, highlightRadius, highlightRadius);
    }
    // The avatar's disc and initial (the photo, when there is one, lies over them).
    if (avatarDrawn())
        paintAvatarDisc(*painter, m_avatar, shownAvatarName());
    if (showsSenderName()) {
        painter->setPen(Theme::secondaryLabel());
        painter->setFont(senderText().font);
        painter->drawText(QPointF(m_sender.x(), m_sender.y() + senderText().metrics.ascent()), m_senderName);
    }
    // Also empty when the row has no footer, as layOut() clears it.
    if (!m_footer.isEmpty()) {
        painter->setPen(Theme::secondaryLabel());
        painter->setFont(m_footerFont.font);
        painter->drawText(QPointF(m_footer.x(), m_footer.y() + m_footerFont.metrics.ascent()), m_footerText);
    }

    // A message on its way is faded, its shape and text as one.
    painter->setOpacity(m_pending ? 0.6 : 1);
    // The opacity set above stays in force to the end of paint(), so the quote, text and reactions
    // are faded too. The disc, the sender's name and the footer come earlier to keep their full
    // strength.
    if (m_framed) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fillColor());
        // The shape's own height is used, since m_bubble also includes the room the reactions take
        // below it.
        painter->drawPath(cornered(QRectF(m_bubble.topLeft(), QSizeF(m_bubble.width(), m_shapeHeight)), m_corners));
    }
    if (hasQuote() && m_quoteDrawn) {
        // The height is worked back from m_bodyTop, which layOut() made of the inset, the quote's
        // height and partGap.
        const QRectF box(m_bubble.x() + sideInset(), m_bubble.y() + inset(), innerWidth(),
                         m_bodyTop - inset() - partGap);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.12f));
        painter->drawRoundedRect(box, quoteRadius, quoteRadius);
        painter->setPen(foreground());
        painter->setFont(quoteTitleText().font);
        qreal y = box.y() + quotePadding;
        painter->drawText(QPointF(box.x() + quotePadding, y + quoteTitleText().metrics.ascent()), m_quoteTitleShown);
        y += quoteTitleText().metrics.height() + 1;
        painter->setFont(quoteText().font);
        for (const QString& line : m_quoteLines) {
            painter->drawText(QPointF(box.x() + quotePadding, y + quoteText().metrics.ascent()), line);
            y += quoteText().metrics.height();
        }
    }
    if (showsText()) {
        painter->setPen(foreground());
        // Draws the lines layOutText() left in m_text, whose positions count from 0 at the text's
        // top-left corner.
        m_text.draw(painter, QPointF(m_bubble.x() + sideInset(), m_bubble.y() + m_textTop));
    }
    // The reactions' pill: each emoji in the colour emoji font, its count after it in the text font.
    if (const QRectF pill = reactionsRect(); !pill.isEmpty()) {
        painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.18f), 1));
        painter->setBrush(Qt::white);
        // The half point on each side keeps the 1-point outline inside the rectangle, where it
        // would otherwise straddle the edge.
        painter->drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2, pill.height() / 2);
        painter->setPen(QColor(Qt::black));
        qreal x = pill.x() + 6;
        for (const Pill& p : m_pills) {
            const QFontMetricsF& emoji = pillEmojiText().metrics;
            painter->setFont(pillEmojiText().font);
            // drawText() takes the baseline, so each font is centred by its own metrics: with a
            // centre at 100, a height of 20 and an ascent of 16, the baseline is 106. Emoji and
            // count differ in size and would not line up on a shared value.
            painter->drawText(QPointF(x, pill.center().y() - emoji.height() / 2 + emoji.ascent()), p.emoji);
            x += emoji.horizontalAdvance(p.emoji);
            if (!p.count.isEmpty()) {
                const QFontMetricsF& count = pillCountText().metrics;
                painter->setFont(pillCountText().font);
                painter->drawText(QPointF(x, pill.center().y() - count.height() / 2 + count.ascent()), p.count);
                x += count.horizontalAdvance(p.count);
            }
            x += pillSpacing;
        }
    }
}
