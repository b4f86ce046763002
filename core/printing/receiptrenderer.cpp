/*
 * Draws a receipt as a grayscale image of the paper's width and dithers it to the black and white
 * bitmap that the printer takes. draw() works in two passes: it measures all lines into blocks to
 * learn the image's height, then paints those blocks from top to bottom with the same spacing.
 * bitmap() packs the pixels for the dithering, and render() runs both steps on the thread pool.
 */
#include "receiptrenderer.h"

#include "foundation/threadpool.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Lengths here are in printer dots, which are the image's pixels; the QR share is a fraction of
// the paper's width.
constexpr qreal kSideMargin = 8;
constexpr qreal kTopMargin = 10;
constexpr qreal kSpacing = 4;
constexpr qreal kPairGap = 8;
constexpr qreal kDividerHeight = 2;
constexpr qreal kQrShare = 0.58;

struct Metrics {
    int width;
    int titleSize;
    int normalSize;
    qreal blankHeight;
};

// Both widths are multiples of 8, so a row packs into whole bytes: 384 dots make 48 and 576 make
// 72. Sizes other than mm58 take the wider set.
Metrics metricsOf(PaperWidth paper)
{
    if (paper == PaperWidth::mm58)
        return {384, 27, 21, 12.6};
    return {576, 30, 24, 14.4};
}

QFont receiptFont(int pixelSize, bool bold)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setKerning(true);
    return font;
}

// A wrapped paragraph, laid out at the origin within `width`.
class Paragraph {
public:
    // Lays the text out once, so that its height is known before painting and draw() can reuse the
    // same lines.
    Paragraph(const QString& text, const QFont& font, qreal width, Qt::Alignment align)
        : m_layout(std::make_unique<QTextLayout>(text, font))
    {
        QTextOption option(align);
        // Breaks between words where possible and inside a word that is wider than the line, so
        // long text stays within the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        qreal y = 0;
        for (;;) {
            // An invalid line means that the text is used up; an empty text may therefore add no
            // height at all.
            QTextLine line = m_layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            // Keeps the width of the widest line, from which a pair works out how much room its
            // right side needs.
            m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
        }
        m_layout->endLayout();
        // An empty text still takes one line, as a label with no text does.
        m_height = y > 0 ? y : QFontMetricsF(font).height();
    }

    qreal height() const { return m_height; }
    qreal naturalWidth() const { return m_naturalWidth; }
    void draw(QPainter& painter, QPointF at) const { m_layout->draw(&painter, at); }

private:
    std::unique_ptr<QTextLayout> m_layout;
    qreal m_height = 0;
    qreal m_naturalWidth = 0;
};

// One receipt line, measured before anything is drawn (the image's height depends on all of them).
struct Block {
    ReceiptLine::Kind kind = ReceiptLine::Kind::Blank;
    qreal height = 0;
    std::unique_ptr<Paragraph> main;
    std::unique_ptr<Paragraph> right;
    qreal rightWidth = 0;
    QRectF qrRect; // relative to the block's top
};

// Sets the block's height and keeps the laid-out text for painting. Title, center, text and pair
// lines always get a `main` paragraph, which draw() relies on.
Block measure(const ReceiptLine& line, const Metrics& m, const QImage& qr)
{
    const qreal content = m.width - 2 * kSideMargin;
    Block block;
    block.kind = line.kind;
    switch (line.kind) {
    case ReceiptLine::Kind::Title:
        block.main = std::make_unique<Paragraph>(line.text, receiptFont(m.titleSize, true), content, Qt::AlignHCenter);
        block.height = block.main->height();
        break;
    case ReceiptLine::Kind::Center:
        block.main = std::make_unique<Paragraph>(line.text, receiptFont(m.normalSize, false), content, Qt::AlignHCenter);
        block.height = block.main->height();
        break;
    case ReceiptLine::Kind::Text:
        block.main = std::make_unique<Paragraph>(line.text, receiptFont(m.normalSize, line.bold), content, Qt::AlignLeft);
        block.height = block.main->height();
        break;
    case ReceiptLine::Kind::Pair: {
        const QFont font = receiptFont(m.normalSize, line.bold);
        // The right side keeps its natural width, leaving at least a little room on the left.
        const qreal natural = std::ceil(Paragraph(line.right, font, content, Qt::AlignRight).naturalWidth());
        // On 576 dots the content is 560 wide, so the right side gets at most 560 - 8 - 24 = 528
        // and the left side keeps 24, one font size. Rounding the natural width up keeps a
        // fraction of a dot from causing an extra line break.
        block.rightWidth = std::clamp<qreal>(natural, 0, content - kPairGap - m.normalSize);
        block.right = std::make_unique<Paragraph>(line.right, font, block.rightWidth, Qt::AlignRight);
        block.main = std::make_unique<Paragraph>(line.text, font, content - kPairGap - block.rightWidth, Qt::AlignLeft);
        block.height = std::max(block.main->height(), block.right->height());
        break;
    }
    case ReceiptLine::Kind::Qr:
        // Without a usable image the block keeps a height of 0 and an empty rectangle, and draw()
        // paints nothing for it.
        if (!qr.isNull() && qr.width() > 0 && qr.height() > 0) {
            const qreal side = m.width * kQrShare;
            // The smaller factor fits the image into the square without distortion. On 576 dots
            // the side is 334.08; an image of 400 by 200 scales by 0.8352 to 334.08 by 167.04 and
            // sits 83.52 below the block's top.
            const qreal scale = std::min(side / qr.width(), side / qr.height());
            const QSizeF size(qr.width() * scale, qr.height() * scale);
            block.qrRect = QRectF(QPointF((m.width - size.width()) / 2, (side - size.height()) / 2), size);
            block.height = side;
        }
        break;
    case ReceiptLine::Kind::Divider: block.height = kSpacing + kDividerHeight + kSpacing; break;
    case ReceiptLine::Kind::Blank: block.height = m.blankHeight; break;
    }
    return block;
}

} // namespace

QImage ReceiptRenderer::draw(const ReceiptDocument& doc, PaperWidth paper, const QImage& qr)
{
    const Metrics m = metricsOf(paper);
    std::vector<Block> blocks;
    blocks.reserve(size_t(doc.lines.size()));
    // Three blocks of 28, 10 and 28 need 20 for the margins, 66 for themselves and 8 for the two
    // gaps, 94 in all.
    qreal height = 2 * kTopMargin;
    for (const ReceiptLine& line : doc.lines) {
        blocks.push_back(measure(line, m, qr));
        height += blocks.back().height;
    }
    if (blocks.size() > 1)
        height += kSpacing * qreal(blocks.size() - 1);

    QImage image(m.width, int(std::ceil(height)), QImage::Format_Grayscale8);
    // QImage is null when it cannot be created, for example for lack of memory; bitmap() turns
    // that into no value.
    if (image.isNull())
        return {};
    image.fill(255);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // Without smoothing, a scaled code keeps hard edges instead of grey ones that dithering would
    // break into dots.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage code = qr.convertToFormat(QImage::Format_Grayscale8);

    qreal y = kTopMargin;
    for (const Block& block : blocks) {
        switch (block.kind) {
        case ReceiptLine::Kind::Pair:
            block.main->draw(painter, QPointF(kSideMargin, y));
            block.right->draw(painter, QPointF(m.width - kSideMargin - block.rightWidth, y));
            break;
        case ReceiptLine::Kind::Qr:
            if (!block.qrRect.isEmpty())
                painter.drawImage(block.qrRect.translated(0, y), code);
            break;
        case ReceiptLine::Kind::Divider:
            // The rule spans the full paper width, side margins included, and sits in the middle
            // of its block.
            painter.fillRect(QRectF(0, y + kSpacing, m.width, kDividerHeight), Qt::black);
            break;
        case ReceiptLine::Kind::Blank: break;
        default: block.main->draw(painter, QPointF(kSideMargin, y)); break;
        }
        // This step must match the sum above, or the last lines would run off the image; the
        // spacing after the final block falls into the bottom margin.
        y += block.height + kSpacing;
    }
    painter.end();
    return image;
}

std::optional<MonochromeBitmap> ReceiptRenderer::bitmap(const ReceiptDocument& doc, PaperWidth paper, const QImage& qr)
{
    const QImage gray = draw(doc, paper, qr);
    if (gray.isNull() || gray.height() < 1)
        return std::nullopt;
    // The dithering wants rows without padding.
    QByteArray rows;
    rows.reserve(qsizetype(gray.width()) * gray.height());
    // Copies exactly one byte per pixel from each row, since QImage may align its rows to four
    // bytes.
    for (int y = 0; y < gray.height(); ++y)
        rows.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    return MonochromeBitmap::dithered(rows, gray.width(), gray.height());
}

// The job captures its own copies of document and image, so the pool thread does not depend on
// this coroutine's parameters. Painting on a QImage is allowed outside the GUI thread.
QCoro::Task<std::optional<MonochromeBitmap>> ReceiptRenderer::render(ReceiptDocument doc, PaperWidth paper, QImage qr)
{
    auto rendering = onThreadPool([doc, paper, qr] { return bitmap(doc, paper, qr); });
    co_return co_await std::move(rendering);
}

} // namespace marovelle
