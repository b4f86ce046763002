/*
 * Turns a recorded ESC/POS byte stream into an ordered list of items in one forward pass.
 * Alignment, emphasis and size are running state that commands change and text lines copy, so
 * setting them adds no item. Raster bands are collected and become one image item as soon as
 * something other than another band follows, or at the end of the data. Unexpected input throws
 * with an offset, and the items decoded up to there are lost with it.
 */
#include "escposdecoder.h"

namespace marovelle::fakes {

namespace {

// A cursor over the bytes; both take() calls check the length first and throw when too little is
// left. It keeps a reference, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype pos() const { return m_pos; }
    // Does not check the length: call has(ahead + 1) first.
    uchar peek(qsizetype ahead = 0) const { return uchar(m_bytes[m_pos + ahead]); }
    bool has(qsizetype count) const { return m_pos + count <= m_bytes.size(); }
    uchar take()
    {
        if (atEnd())
            throw EscPosDecodeError(m_pos, QStringLiteral("command cut short"));
        return uchar(m_bytes[m_pos++]);
    }
    QByteArray take(qsizetype count)
    {
        if (!has(count))
            throw EscPosDecodeError(m_pos, QStringLiteral("raster data cut short"));
        const QByteArray out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return out;
    }
    // `at` is the start of the whole command, so a wrong parameter is reported there; a missing
    // one is reported by take() at the end of the data.
    void expect(uchar value, qsizetype at, const char* what)
    {
        const uchar got = take();
        if (got != value)
            throw EscPosDecodeError(at, QStringLiteral("%1: unexpected 0x%2").arg(QLatin1String(what)).arg(got, 2, 16, QChar(u'0')));
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

EscPosItem itemOf(EscPosItem::Kind kind)
{
    EscPosItem item;
    item.kind = kind;
    return item;
}

struct Band {
    int rowBytes;
    int rows;
    QByteArray data;
};

// Stacks the bands from top to bottom. It needs at least one band and the same rowBytes in all of
// them; decode() ensures both.
QImage joined(const QList<Band>& bands)
{
    int height = 0;
    for (const Band& b : bands)
        height += b.rows;
    const int width = bands.first().rowBytes * 8;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    int y = 0;
    for (const Band& b : bands) {
        for (int r = 0; r < b.rows; ++r, ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Bit 7 is the leftmost dot: x = 10 reads byte 1 of the row with the mask 0x80 >>
                // 2 = 0x20.
                if (uchar(b.data[r * b.rowBytes + x / 8]) & (0x80 >> (x % 8)))
                    line[x] = 0;
            }
        }
    }
    return image;
}

} // namespace

// The offset goes into the message for people and is also kept as a number for code that catches
// the error.
EscPosDecodeError::EscPosDecodeError(qsizetype offset, const QString& what)
    : std::runtime_error(QStringLiteral("ESC/POS at offset %1: %2").arg(offset).arg(what).toStdString()),
      m_offset(offset)
{
}

EscPosDecoded EscPosDecoder::decode(const QByteArray& bytes)
{
    EscPosDecoded out;
    Reader in(bytes);
    int align = 0;
    bool bold = false;
    int size = 1;
    QList<Band> bands;
    const auto flushImage = [&] {
        if (bands.isEmpty())
            return;
        EscPosItem item = itemOf(EscPosItem::Kind::Image);
        item.image = joined(bands);
        out.items.append(item);
        bands.clear();
    };

    while (!in.atEnd()) {
        const qsizetype at = in.pos();
        const uchar byte = in.take();
        // Looks ahead without consuming. The flush has to come before the command is handled, so
        // that a finished image lands ahead of the item that follows it.
        const bool rasterNext = byte == 0x1D && in.has(1) && in.peek() == 0x76;
        if (!rasterNext)
            flushImage();
        if (byte == 0x1B) {
            const uchar command = in.take();
            if (command == 0x40) {
                // Back to the values decode() starts with; otherwise text after the reset would
                // keep the old style.
                align = 0, bold = false, size = 1;
                out.items.append(itemOf(EscPosItem::Kind::Initialize));
            } else if (command == 0x61) {
                align = in.take();
                if (align > 2)
                    throw EscPosDecodeError(at, QStringLiteral("alignment %1").arg(align));
            } else if (command == 0x45) {
                const uchar n = in.take();
                if (n > 1)
                    throw EscPosDecodeError(at, QStringLiteral("emphasis %1").arg(n));
                bold = n == 1;
            } else if (command == 0x64) {
                EscPosItem item = itemOf(EscPosItem::Kind::Feed);
                item.lines = in.take();
                out.items.append(item);
            } else if (command == 0x70) {
                in.expect(0x00, at, "drawer pin");
                in.expect(0x32, at, "drawer on time");
                in.expect(0x32, at, "drawer off time");
                out.items.append(itemOf(EscPosItem::Kind::Drawer));
            } else {
                throw EscPosDecodeError(at, QStringLiteral("unknown ESC 0x%1").arg(command, 2, 16, QChar(u'0')));
            }
        } else if (byte == 0x1D) {
            const uchar command = in.take();
            if (command == 0x21) {
                const uchar n = in.take();
                // Both hex digits must be equal and at most 3: 0x22 passes and gives 0x22 / 0x11 +
                // 1 = 3, while 0x12 is refused.
                if (n % 0x11 != 0 || n > 0x33)
                    throw EscPosDecodeError(at, QStringLiteral("size 0x%1").arg(n, 2, 16, QChar(u'0')));
                size = n / 0x11 + 1;
            } else if (command == 0x56) {
                in.expect(0x42, at, "cut mode");
                in.expect(0x00, at, "cut feed");
                out.items.append(itemOf(EscPosItem::Kind::Cut));
            } else if (command == 0x76) {
                in.expect(0x30, at, "raster");
                in.expect(0x00, at, "raster mode");
                const int rowBytes = in.take() | (in.take() << 8);
                const int rows = in.take() | (in.take() << 8);
                // One band holds at most 128 rows, so a picture of 300 rows has to come as
                // several, such as 128, 128 and 44.
                if (rowBytes < 1 || rows < 1 || rows > 128)
                    throw EscPosDecodeError(at, QStringLiteral("raster band %1 x %2").arg(rowBytes).arg(rows));
                // joined() takes the width from the first band alone, so a band of another width
                // would be read with the wrong picture width.
                if (!bands.isEmpty() && bands.first().rowBytes != rowBytes)
                    throw EscPosDecodeError(at, QStringLiteral("raster width changes within an image"));
                bands.append(Band{rowBytes, rows, in.take(qsizetype(rowBytes) * rows)});
            } else {
                throw EscPosDecodeError(at, QStringLiteral("unknown GS 0x%1").arg(command, 2, 16, QChar(u'0')));
            }
        } else if ((byte >= 0x20 && byte < 0x7F) || byte == 0x0A) {
            // The first byte is already taken, so the loop starts with it. A lone LF skips the
            // loop and gives an empty text item.
            QByteArray text;
            // Follows the byte being tested, so that an error names the bad byte and not the start
            // of the line.
            qsizetype pos = at;
            uchar c = byte;
            while (c != 0x0A) {
                if (c < 0x20 || c >= 0x7F)
                    throw EscPosDecodeError(pos, QStringLiteral("byte 0x%1 in text").arg(c, 2, 16, QChar(u'0')));
                text.append(char(c));
                if (in.atEnd())
                    throw EscPosDecodeError(in.pos(), QStringLiteral("text line without LF"));
                pos = in.pos();
                c = in.take();
            }
            EscPosItem item = itemOf(EscPosItem::Kind::Text);
            item.text = QString::fromLatin1(text);
            item.align = align;
            item.bold = bold;
            item.size = size;
            out.items.append(item);
        } else {
            throw EscPosDecodeError(at, QStringLiteral("stray byte 0x%1").arg(byte, 2, 16, QChar(u'0')));
        }
    }
    // When the data ends in a raster band, no later command is there to flush the image.
    flushImage();
    return out;
}

// Blank lines stay in the list as empty strings.
QStringList EscPosDecoded::textLines() const
{
    QStringList lines;
    for (const EscPosItem& item : items) {
        if (item.isText())
            lines.append(item.text);
    }
    return lines;
}

QList<QImage> EscPosDecoded::images() const
{
    QList<QImage> out;
    for (const EscPosItem& item : items) {
        if (item.kind == EscPosItem::Kind::Image)
            out.append(item.image);
    }
    return out;
}

QList<EscPosItem::Kind> EscPosDecoded::kinds() const
{
    QList<EscPosItem::Kind> out;
    for (const EscPosItem& item : items)
        out.append(item.kind);
    return out;
}

} // namespace marovelle::fakes
