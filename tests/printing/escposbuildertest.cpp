/*
 * Pins the exact bytes EscPosBuilder appends, the dots MonochromeBitmap::dithered produces and the
 * numbers behind PaperWidth. It is all plain computation, with no printer or clock. Most builder
 * cases go through `built`, which runs a callable on a fresh builder and returns its bytes, and
 * expected values are written as hex. In bitmaps a set bit is a black dot, the highest bit of a
 * byte is the leftmost dot, and each row fills whole bytes.
 */
#include "printing/escposbuilder.h"
#include "printing/monochromebitmap.h"
#include "printing/paperwidth.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <bit>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// fromHex skips characters that are not hex digits, so literals may use spaces to set commands
// apart.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

template<typename Build>
QByteArray built(Build build)
{
    EscPosBuilder builder;
    build(builder);
    return builder.data();
}

TEST(EscPosBuilder, AppendsTheCommandsWithClampedArguments)
{
    EXPECT_TRUE(EscPosBuilder().data().isEmpty());
    // The size argument fills both halves of its byte with the value less one: 2 gives 0x11 and 4
    // gives 0x33. Out-of-range values go to the nearest limit, so 9 also gives 0x33. A feed of 300
    // becomes 255; cut down to one byte it would have wrapped to 44.
    const std::pair<std::function<void(EscPosBuilder&)>, QByteArray> cases[] = {
        {[](EscPosBuilder& b) { b.size(0); }, hex("1d2100")},
        {[](EscPosBuilder& b) { b.size(2); }, hex("1d2111")},
        {[](EscPosBuilder& b) { b.size(4); }, hex("1d2133")},
        {[](EscPosBuilder& b) { b.size(9); }, hex("1d2133")},
        {[](EscPosBuilder& b) { b.feed(-3); }, hex("1b6400")},
        {[](EscPosBuilder& b) { b.feed(300); }, hex("1b64ff")},
        {[](EscPosBuilder& b) { b.feed(4); }, hex("1b6404")},
        {[](EscPosBuilder& b) { b.initialize(), b.cut(); }, hex("1b401d564200")},
        {[](EscPosBuilder& b) { b.align(EscPosBuilder::Align::Right), b.bold(true), b.bold(false); },
         hex("1b6102 1b4501 1b4500")},
        {[](EscPosBuilder& b) { b.openDrawer(); }, hex("1b70003232")},
        {[](EscPosBuilder& b) { b.line({}); }, hex("0a")},
        {[](EscPosBuilder& b) { b.line(u"Đồng hồ"_s); }, "Dong ho\n"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(built(cases[i].first).toHex(' '), cases[i].second.toHex(' '));
    }
    EXPECT_EQ(EscPosBuilder::alignFromRaw(2), EscPosBuilder::Align::Right);
    // An unknown raw alignment is refused, not clamped as the sizes and feeds are.
    EXPECT_EQ(EscPosBuilder::alignFromRaw(3), std::nullopt);
}

TEST(EscPosBuilder, FoldsVietnameseToAscii)
{
    // Marked vowels lose their marks, but Đ has no Unicode decomposition and needs a mapping of
    // its own. Other characters outside ASCII become "?", and control characters become spaces.
    const std::pair<QString, QString> cases[] = {
        {u"Phở bò đặc biệt"_s, u"Pho bo dac biet"_s},
        {u"Đường Lê Lợi"_s, u"Duong Le Loi"_s},
        {u"123.000₫"_s, u"123.000?"_s},
        {u"a — b"_s, u"a ? b"_s},
        {u"ƯU ĐÃI Ơ"_s, u"UU DAI O"_s},
        {u"🍜 x"_s, u"? x"_s}, // one scalar outside the basic plane is one "?"
        {u"7-bit ~ and DEL\x7f"_s, u"7-bit ~ and DEL "_s},
        {u"Tab\tLF\nCR\rESC\x1b@GS\x1dV"_s, u"Tab LF CR ESC @GS V"_s}, // only the builder sends controls
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(EscPosBuilder::asciiFold(text), folded);
}

MonochromeBitmap dither(int value, qint64 width, qint64 height)
{
    return MonochromeBitmap::dithered(QByteArray(width * height, char(value)), width, height);
}

TEST(MonochromeBitmap, DithersInIntegerFloydSteinberg)
{
    const MonochromeBitmap white = dither(255, 16, 3);
    EXPECT_EQ(white, (MonochromeBitmap{16, 3, QByteArray(6, '\0')}));

    // The six widened dots start white and receive no error from black.
    EXPECT_EQ(dither(0, 10, 2).bytes.toHex(' '), "ff c0 ff c0");

    const MonochromeBitmap one = dither(0, 1, 4);
    EXPECT_EQ(one.width, 8);
    EXPECT_EQ(one.bytes.toHex(' '), "80 80 80 80");

    // With no rows the width is still rounded up to 16, and there are no bytes.
    const MonochromeBitmap empty = dither(0, 12, 0);
    EXPECT_EQ(empty, (MonochromeBitmap{16, 0, {}}));

    // 128 prints white and pushes -127 * 7 / 16 = -55 right: the neighbour (73) prints black.
    const MonochromeBitmap gray = dither(128, 2, 1);
    EXPECT_EQ(uchar(gray.bytes[0]), 0x40);
    // -55 exactly: 183 becomes 128 and stays white (strict threshold), 182 becomes 127 and prints black.
    const QByteArray edge = QByteArray::fromHex("80b7");
    EXPECT_EQ(uchar(MonochromeBitmap::dithered(edge, 2, 1).bytes[0]), 0x00);
    const QByteArray below = QByteArray::fromHex("80b6");
    EXPECT_EQ(uchar(MonochromeBitmap::dithered(below, 2, 1).bytes[0]), 0x40);
}

TEST(MonochromeBitmap, SpreadsTheErrorDownwardAndKeepsAverageGray)
{
    // Error of the first dot (v=100, black, e=100) goes 5/16 down and 1/16 down-right: 200 + 31 = 231 and
    // 200 + 6 = 206 stay white; a 50% gray field prints about half its dots.
    const QByteArray two = QByteArray::fromHex("64c8" "c8c8");
    // The top right dot receives 100 * 7 / 16 = 43 and becomes 243, which is white, so the first
    // row has just its leftmost bit set.
    EXPECT_EQ(MonochromeBitmap::dithered(two, 2, 2).bytes.toHex(' '), "80 00");

    const MonochromeBitmap field = dither(127, 64, 64);
    int black = 0;
    // std::popcount accepts only unsigned types, hence the cast.
    for (char byte : field.bytes)
        black += std::popcount(uchar(byte));
    EXPECT_NEAR(black, 64 * 64 / 2, 64);
}

// The row width is in bytes, low byte first. The high byte of the row count is fixed at zero, so
// this helper holds for at most 255 rows; bands have no more than 128.
QByteArray header(int rowBytes, int rows)
{
    QByteArray h = hex("1d763000");
    h.append(char(rowBytes & 0xff)).append(char(rowBytes >> 8)).append(char(rows)).append('\0');
    return h;
}

TEST(EscPosBuilder, SendsRasterInBandsOf128Rows)
{
    struct Case {
        qint64 width, height;
        QList<int> bands;
    };
    // 300 rows split into 128 + 128 + 44, and 129 rows leave a band of one. Zero rows must send
    // nothing, not even a header.
    const Case cases[] = {{576, 300, {128, 128, 44}}, {384, 128, {128}}, {384, 129, {128, 1}}, {8, 1, {1}},
                          {576, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        QByteArray rows(c.width / 8 * c.height, '\0');
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i] = char(i * 7 + 1);
        const QByteArray data = built([&](EscPosBuilder& b) { b.raster(MonochromeBitmap{c.width, c.height, rows}); });

        QByteArray expected;
        qint64 row = 0;
        for (int band : c.bands) {
            expected += header(int(c.width / 8), band);
            // `row` counts the rows already covered, so each band starts where the last one ended.
            // The widths are multiples of 8, which keeps the divisions exact.
            expected += rows.mid(row * c.width / 8, band * c.width / 8);
            row += band;
        }
        EXPECT_EQ(data, expected);
    }
    // The expected data above is built with `header`, so the helper itself is checked against a
    // literal: 72 is 0x48 and 44 is 0x2c.
    EXPECT_EQ(header(72, 44).toHex(' '), "1d 76 30 00 48 00 2c 00");
}

// Both widths come to 12 dots a column: 384 / 32 and 576 / 48. A raw value must match a width
// exactly, so 57 gives nothing.
TEST(PaperWidth, HasTheTwoWidths)
{
    EXPECT_EQ(paperWidth::dots(PaperWidth::mm58), 384);
    EXPECT_EQ(paperWidth::columns(PaperWidth::mm58), 32);
    EXPECT_EQ(paperWidth::dots(PaperWidth::mm80), 576);
    EXPECT_EQ(paperWidth::columns(PaperWidth::mm80), 48);
    EXPECT_EQ(paperWidth::title(PaperWidth::mm80), u"80mm"_s);
    EXPECT_EQ(paperWidth::fromRaw(58), PaperWidth::mm58);
    EXPECT_EQ(paperWidth::fromRaw(57), std::nullopt);
}

} // namespace
