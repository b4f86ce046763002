/*
 * Checks the receipt on its way from an order to printer bytes. ReceiptDocument::make() turns an
 * order, the shop header and the print options into a list of typed lines; plainLines() folds and
 * wraps them for a number of columns, and escPosText() and escPosImage() produce the ESC/POS
 * commands. The earlier tests compare that list or search it for single lines, the later ones look
 * at laid-out text and exact bytes. The current time is passed in, so the printed dates do not
 * depend on the day of the run.
 */
#include "fakes/escposdecoder.h"
#include "orders/orderstatus.h"
#include "printing/escposbuilder.h"
#include "printing/receiptdocument.h"
#include "receiptfixtures.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

using L = ReceiptLine;

// The fixed time of 16 December 21:40 differs from the fixture order's 17 December 08:05, so a
// printed date tells which of the two was used.
ReceiptDocument receipt(const OrderDetail& order, const ReceiptStore& store = fixtureStore(),
                        const PrintOptions& options = PrintOptions())
{
    const QDateTime now(QDate(2026, 12, 16), QTime(21, 40), receiptZone);
    return ReceiptDocument::make(order, store, options, now, receiptZone);
}

bool has(const ReceiptDocument& doc, const ReceiptLine& line)
{
    return doc.lines.contains(line);
}

// Looks at the label alone, so a line is proved absent whatever its value would have been. has()
// compares the whole line, emphasis included.
bool hasPairLabelled(const ReceiptDocument& doc, const QString& label)
{
    return std::any_of(doc.lines.begin(), doc.lines.end(),
                       [&](const ReceiptLine& l) { return l.kind == L::Kind::Pair && l.text == label; });
}

TEST(ReceiptDocument, MakesTheWholeReceiptOfAnOrder)
{
    // The list follows the order on paper: shop header, heading, order details, items, totals,
    // transfer details, note, footer, order number and QR. The amounts agree, as 130.000 less
    // 10.000 gives 120.000. With the default options the order number is a large title near the
    // end.
    const QList<ReceiptLine> expected{
        L::title(u"Tiệm Bánh Lan"_s),
        L::center(u"12 Lê Lợi, Huế"_s),
        L::center(u"ĐT: 0905 123 456"_s),
        L::blank(),
        L::center(u"HÓA ĐƠN"_s),
        L::divider(),
        L::pair(u"Ngày"_s, u"17/12/2026 08:05"_s),
        L::pair(u"Loại"_s, u"Giao hàng"_s),
        L::pair(u"Nguồn"_s, u"Web"_s),
        L::pair(u"Khách"_s, u"Phạm Quỳnh Hương"_s),
        L::pair(u"Số bàn"_s, u"7"_s),
        L::divider(),
        L::plain(u"Phở bò đặc biệt"_s, true),
        L::pair(u"  2 x 55.000₫"_s, u"110.000₫"_s),
        L::plain(u"  + Thêm thịt (15.000₫)"_s),
        L::plain(u"  + Hành"_s),
        L::plain(u"Trà đá"_s, true),
        L::pair(u"  1 x 5.000₫"_s, u"5.000₫"_s),
        L::divider(),
        L::pair(u"Tạm tính"_s, u"130.000₫"_s),
        L::pair(u"Giảm giá"_s, u"-10.000₫"_s),
        L::pair(u"TỔNG CỘNG"_s, u"120.000₫"_s, true),
        L::divider(),
        L::plain(u"Chuyển khoản: Vietcombank"_s),
        L::plain(u"STK: 0123456789"_s),
        L::plain(u"NGUYEN THI LAN"_s),
        L::plain(u"Nội dung: DH0042"_s),
        L::divider(),
        L::plain(u"Ghi chú: Ít cay"_s),
        L::blank(),
        L::center(u"Cảm ơn quý khách!"_s),
        L::divider(),
        L::title(u"DH-0042"_s),
        L::blank(),
        L::center(u"Quét mã để thanh toán"_s),
        L::qr(u"https://qr.example/o-1.png"_s),
    };
    const ReceiptDocument doc = receipt(fixtureOrder());
    EXPECT_EQ(doc.lines, expected);
    EXPECT_EQ(doc.qrURL(), u"https://qr.example/o-1.png"_s);
}

TEST(ReceiptDocument, HeaderAndOrderNumberPlacement)
{
    OrderDetail order = fixtureOrder();
    const QList<ReceiptLine> invoiceStart{L::center(u"HÓA ĐƠN"_s), L::divider()};

    PrintOptions hidden;
    hidden.hideHeader = true;
    // Without a header the heading comes first, with no blank line left above it. A shop with no
    // texts, further down, gives the same start.
    EXPECT_EQ(receipt(order, fixtureStore(), hidden).lines.mid(0, 2), invoiceStart);
    EXPECT_TRUE(has(receipt(order, fixtureStore(), hidden), L::center(u"Cảm ơn quý khách!"_s)))
        << "the footer does not belong to the header";

    ReceiptStore empty{{}, {}, {}, {}};
    const ReceiptDocument bare = receipt(order, empty);
    EXPECT_EQ(bare.lines.mid(0, 2), invoiceStart);
    EXPECT_FALSE(has(bare, L::center({}))) << "an empty footer prints nothing";

    // One filled field is enough to bring back the header together with the blank line that
    // separates it from the heading.
    ReceiptStore phoneOnly{{}, {}, u"0905"_s, {}};
    EXPECT_EQ(receipt(order, phoneOnly).lines.mid(0, 4),
              (QList<ReceiptLine>{L::center(u"ĐT: 0905"_s), L::blank(), L::center(u"HÓA ĐƠN"_s), L::divider()}));

    PrintOptions atTop;
    atTop.orderNumberAtEnd = false;
    const ReceiptDocument top = receipt(order, empty, atTop);
    EXPECT_EQ(top.lines[2], L::pair(u"Số"_s, u"DH-0042"_s, true));
    EXPECT_FALSE(has(top, L::title(u"DH-0042"_s)));
}

TEST(ReceiptDocument, PrintsTheOrderTimeOrNow)
{
    struct Case {
        bool useOrderTime;
        std::optional<QDateTime> createdAt;
        QString printed;
    };
    // A missing creation time falls back to now even when the order's time is asked for. The day
    // has no leading zero but the month has one, as in 5/03/2026.
    const Case cases[] = {
        // A receipt is read on other days than the one it was printed on: always the date, never "Hôm nay".
        {true, QDateTime(QDate(2026, 12, 17), QTime(8, 5), receiptZone), u"17/12/2026 08:05"_s},
        {true, std::nullopt, u"16/12/2026 21:40"_s},
        {false, QDateTime(QDate(2026, 12, 17), QTime(8, 5), receiptZone), u"16/12/2026 21:40"_s},
        {true, QDateTime(QDate(2026, 3, 5), QTime(14, 0), receiptZone), u"5/03/2026 14:00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.toStdString());
        OrderDetail order = fixtureOrder();
        order.createdAt = c.createdAt;
        PrintOptions options;
        options.useOrderTime = c.useOrderTime;
        EXPECT_TRUE(has(receipt(order, fixtureStore(), options), L::pair(u"Ngày"_s, c.printed)));
    }
}

TEST(ReceiptDocument, TypeOriginAndCustomerLinesOnlyWhenKnown)
{
    struct Case {
        const char* name;
        std::function<void(OrderDetail&)> change;
        QString label;
        bool present;
    };
    // An order type that is not known drops its line and does not print the raw key. Empty texts
    // count as missing in the same way as absent ones, and the customer line disappears only when
    // both name and phone are missing.
    const Case cases[] = {
        {"dine in", [](OrderDetail& o) { o.orderType = u"dine_in"_s; }, u"Loại"_s, true},
        {"unknown type", [](OrderDetail& o) { o.orderType = u"takeaway"_s; }, u"Loại"_s, false},
        {"no type", [](OrderDetail& o) { o.orderType.reset(); }, u"Loại"_s, false},
        {"empty origin", [](OrderDetail& o) { o.origin = QString(); }, u"Nguồn"_s, false},
        {"no customer", [](OrderDetail& o) { o.customerName.reset(), o.customerPhone.reset(); }, u"Khách"_s, false},
        {"empty customer", [](OrderDetail& o) { o.customerName = QString(), o.customerPhone = QString(); },
         u"Khách"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDetail order = fixtureOrder();
        c.change(order);
        EXPECT_EQ(hasPairLabelled(receipt(order), c.label), c.present);
    }
    OrderDetail order = fixtureOrder();
    order.orderType = u"dine_in"_s;
    order.customerName = QString();
    EXPECT_TRUE(has(receipt(order), L::pair(u"Loại"_s, u"Tại bàn"_s)));
    EXPECT_TRUE(has(receipt(order), L::pair(u"Khách"_s, u"0912345678"_s))) << "an empty name shows the phone";

    order.lineItems.clear();
    const ReceiptDocument noLines = receipt(order);
    // The table number is the last detail line. With no items after it, the dividers from above
    // and below the item block meet.
    const auto at = noLines.lines.indexOf(L::pair(u"Số bàn"_s, u"7"_s));
    EXPECT_EQ(noLines.lines.mid(at + 1, 2), (QList<ReceiptLine>{L::divider(), L::divider()}));
}

TEST(ReceiptDocument, HidesPricesByTypeAndTrimmedOrigin)
{
    struct Case {
        std::optional<QString> type;
        std::optional<QString> origin;
        QStringList types;
        QStringList origins;
        bool hidden;
    };
    // Order types are compared exactly, so Dine_in does not hide dine_in. Origins are trimmed on
    // both sides and compared whole and without regard to case, so "WEB " matches " Web " but
    // "website" does not. A blank or absent origin matches nothing, even if the list holds an
    // empty entry.
    const Case cases[] = {
        {u"dine_in"_s, std::nullopt, {u"dine_in"_s}, {}, true},
        {u"dine_in"_s, std::nullopt, {u"Dine_in"_s}, {}, false},
        {std::nullopt, u"web"_s, {}, {u" Web "_s}, true},
        {std::nullopt, u"WEB "_s, {}, {u" Web "_s}, true},
        {std::nullopt, u"\tweb"_s, {}, {u"WEB"_s}, true},
        {std::nullopt, u"website"_s, {}, {u" Web "_s}, false},
        {std::nullopt, u"  "_s, {}, {u""_s}, false},
        {std::nullopt, std::nullopt, {}, {u""_s}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        OrderDetail order = fixtureOrder();
        order.orderType = cases[i].type;
        order.origin = cases[i].origin;
        PrintOptions options;
        options.hidePriceOrderTypes = cases[i].types;
        options.hidePriceOrigins = cases[i].origins;
        EXPECT_EQ(options.hidesPrices(order), cases[i].hidden);
    }

    OrderDetail order = fixtureOrder();
    order.orderType = u"dine_in"_s;
    PrintOptions options;
    options.hidePriceOrderTypes = {u"dine_in"_s};
    const ReceiptDocument doc = receipt(order, fixtureStore(), options);
    // The 7 lines from the first item on hold both items and the closing divider. Each amount line
    // has become a plain quantity, and the topping has lost its price too.
    const auto items = doc.lines.indexOf(L::plain(u"Phở bò đặc biệt"_s, true));
    EXPECT_EQ(doc.lines.mid(items, 7),
              (QList<ReceiptLine>{L::plain(u"Phở bò đặc biệt"_s, true), L::plain(u"  SL: 2"_s),
                                  L::plain(u"  + Thêm thịt"_s), L::plain(u"  + Hành"_s), L::plain(u"Trà đá"_s, true),
                                  L::plain(u"  SL: 1"_s), L::divider()}));
    // Index 6 is the divider after the items and index 7 the one before the note. On a receipt
    // with prices the totals and transfer details lie between them.
    EXPECT_EQ(doc.lines[items + 7], L::divider()) << "the note follows, with no totals";
    EXPECT_FALSE(hasPairLabelled(doc, u"TỔNG CỘNG"_s));
    EXPECT_FALSE(has(doc, L::plain(u"STK: 0123456789"_s)));
    EXPECT_EQ(doc.qrURL(), std::nullopt);
}

TEST(ReceiptDocument, TotalsDiscountAndBankBlock)
{
    OrderDetail order = fixtureOrder();
    // A subtotal of 0 counts as not given and is worked out from the other two amounts: 90.000
    // plus 10.000 gives 100.000.
    order.subtotal = 0;
    order.discountAmount = 10000;
    order.total = 90000;
    EXPECT_TRUE(has(receipt(order), L::pair(u"Tạm tính"_s, u"100.000₫"_s)));
    EXPECT_TRUE(has(receipt(order), L::pair(u"Giảm giá"_s, u"-10.000₫"_s)));

    PrintOptions noDiscount;
    noDiscount.hideDiscount = true;
    const ReceiptDocument hidden = receipt(order, fixtureStore(), noDiscount);
    EXPECT_FALSE(hasPairLabelled(hidden, u"Tạm tính"_s));
    EXPECT_FALSE(hasPairLabelled(hidden, u"Giảm giá"_s));
    EXPECT_TRUE(has(hidden, L::pair(u"TỔNG CỘNG"_s, u"90.000₫"_s, true)));

    // Without a discount the total stands alone: the subtotal line goes along with the discount
    // line.
    order.discountAmount = 0;
    EXPECT_FALSE(hasPairLabelled(receipt(order), u"Tạm tính"_s));

    order.paymentQr->accountName = QString();
    order.paymentQr->content.clear();
    const ReceiptDocument bank = receipt(order);
    const auto at = bank.lines.indexOf(L::plain(u"STK: 0123456789"_s));
    EXPECT_EQ(bank.lines[at + 1], L::divider()) << "no holder and no content line";
}

TEST(ReceiptDocument, PaymentQrOnlyOnAnUnpaidOpenOrderWithATotal)
{
    struct Case {
        const char* name;
        std::function<void(OrderDetail&, PrintOptions&)> change;
        bool qr;
        bool bank;
    };
    // The QR has stricter conditions than the transfer details. A paid or cancelled order, a zero
    // total, an empty address or the option switched off each remove the QR and leave the account
    // number; only an order without payment data loses both.
    const Case cases[] = {
        {"unpaid", [](OrderDetail&, PrintOptions&) {}, true, true},
        {"paid", [](OrderDetail& o, PrintOptions&) { o.paidAt = QDateTime::currentDateTimeUtc(); }, false, true},
        {"cancelled", [](OrderDetail& o, PrintOptions&) { o.status = OrderStatus::cancelled.key; }, false, true},
        {"zero total", [](OrderDetail& o, PrintOptions&) { o.total = 0; }, false, true},
        {"empty url", [](OrderDetail& o, PrintOptions&) { o.paymentQr->url.clear(); }, false, true},
        {"option off", [](OrderDetail&, PrintOptions& p) { p.printPaymentQr = false; }, false, true},
        {"no qr", [](OrderDetail& o, PrintOptions&) { o.paymentQr.reset(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDetail order = fixtureOrder();
        PrintOptions options;
        c.change(order, options);
        const ReceiptDocument doc = receipt(order, fixtureStore(), options);
        EXPECT_EQ(doc.qrURL().has_value(), c.qr);
        // The caption has to come and go with the code, or the receipt would ask the customer to
        // scan nothing.
        EXPECT_EQ(has(doc, L::center(u"Quét mã để thanh toán"_s)), c.qr);
        EXPECT_EQ(has(doc, L::plain(u"STK: 0123456789"_s)), c.bank);
    }
}

TEST(ReceiptDocument, TestPage)
{
    // A shop without a name gets a fixed title, and its other empty fields add no lines. The
    // printer's name is printed on the page, so a slip can be matched to the device it came from.
    const ReceiptDocument page = ReceiptDocument::testPage(ReceiptStore{{}, {}, {}, {}}, u"Quầy 1"_s);
    EXPECT_EQ(page.lines,
              (QList<ReceiptLine>{L::title(u"Marovelle"_s), L::center(u"PHIẾU IN THỬ"_s), L::divider(),
                                  L::plain(u"Máy in: Quầy 1"_s),
                                  L::plain(u"Tiếng Việt: Phạm Quỳnh Hương, ưu đãi, thanh toán"_s),
                                  L::pair(u"Thành tiền"_s, u"123.000₫"_s, true), L::divider(),
                                  L::center(u"In thử thành công"_s)}));
    EXPECT_EQ(page.qrURL(), std::nullopt);
    EXPECT_EQ(ReceiptDocument::testPage(fixtureStore(), {}).lines[0], L::title(u"Tiệm Bánh Lan"_s));
}

TEST(ReceiptDocument, LaysOutPlainText)
{
    // Lays out a document made of this one line, so the result shows what a single line turns
    // into.
    const auto plain = [](const ReceiptLine& line, int columns) { return ReceiptDocument{{line}}.plainLines(columns); };
    const auto texts = [](const QList<PlainLine>& lines) {
        QStringList out;
        for (const PlainLine& l : lines)
            out.append(l.text);
        return out;
    };

    // Accents are folded away, and the currency sign, which has no ASCII form, becomes one
    // question mark. Both sides then have 8 characters, which leaves 16 spaces to fill 32 columns.
    EXPECT_EQ(plain(L::pair(u"Tạm tính"_s, u"100.000₫"_s), 32),
              (QList<PlainLine>{{u"Tam tinh"_s + QString(16, u' ') + u"100.000?"_s, false, false, false}}));
    // 9 and 7 characters plus one space make 17, too many for 16 columns. The label gets its own
    // line and the value goes below it, pushed to the right edge by 9 spaces.
    EXPECT_EQ(plain(L::pair(u"TỔNG CỘNG"_s, u"90.000₫"_s, true), 16),
              (QList<PlainLine>{{u"TONG CONG"_s, true, false, false},
                                {QString(9, u' ') + u"90.000?"_s, true, false, false}}));
    // A value of 21 characters cannot be aligned in 8 columns, so it is kept whole and without
    // padding.
    EXPECT_EQ(texts(plain(L::pair(u"a b c"_s, u"a-right-side-too-long"_s), 8)),
              (QStringList{u"a b c"_s, u"a-right-side-too-long"_s}));
    // 2 + 1 + 5 is exactly 8, so a pair still shares a line when a single space is left between
    // its sides.
    EXPECT_EQ(texts(plain(L::pair(u"ab"_s, u"cdefg"_s), 8)), QStringList{u"ab cdefg"_s});

    const QString word(70, u'x');
    // A word wider than the paper starts on a new line and is cut into pieces of 32, 32 and 6
    // letters. The last piece leaves room, so the next word joins it.
    EXPECT_EQ(texts(plain(L::plain(u"ab "_s + word + u" cd"_s), 32)),
              (QStringList{u"ab"_s, QString(32, u'x'), QString(32, u'x'), u"xxxxxx cd"_s}));
    EXPECT_EQ(texts(plain(L::plain(word), 32)), (QStringList{QString(32, u'x'), QString(32, u'x'), QString(6, u'x')}));
    // Runs of spaces shrink to one and leading ones vanish before wrapping; "Mot hai" then fills
    // the 7 columns exactly.
    EXPECT_EQ(texts(plain(L::center(u"  Một   hai  ba bốn"_s), 7)), (QStringList{u"Mot hai"_s, u"ba bon"_s}));

    // Lines without text still produce one empty line with its style, so the spacing on paper is
    // kept. A QR has no text form and produces none.
    EXPECT_EQ(plain(L::title({}), 32), (QList<PlainLine>{{{}, true, true, false}}));
    EXPECT_EQ(plain(L::center(u"   "_s), 32), (QList<PlainLine>{{{}, false, true, false}}));
    EXPECT_EQ(plain(L::divider(), 48), (QList<PlainLine>{{QString(48, u'-'), false, false, false}}));
    EXPECT_EQ(plain(L::blank(), 48), (QList<PlainLine>{{}}));
    EXPECT_TRUE(plain(L::qr(u"https://x"_s), 48).isEmpty());
    EXPECT_EQ(plain(L::plain(u"Đậm"_s, true), 48), (QList<PlainLine>{{u"Dam"_s, true, false, false}}));
}

TEST(ReceiptDocument, TextAndImageReceiptBytes)
{
    // Even an empty document has its frame: reset, emphasis off, left alignment and the closing
    // feed, which is 6 lines when no cut follows.
    EXPECT_EQ(ReceiptDocument().escPosText(PaperWidth::mm58, false).toHex(' '),
              QByteArray::fromHex("1b40 1b4500 1b6100 1b6406").toHex(' '));
    // A bitmap without rows sends no raster command at all, just the frame around it.
    EXPECT_EQ(ReceiptDocument::escPosImage(MonochromeBitmap{576, 0, {}}, true).toHex(' '),
              QByteArray::fromHex("1b40 1b6100 1b6404 1d564200").toHex(' '));

    const ReceiptDocument doc{{L::title(u"Lan"_s), L::pair(u"A"_s, u"B"_s)}};
    const MonochromeBitmap qr{16, 1, QByteArray::fromHex("f00f")};
    // On 58 mm paper the pair fills 32 columns: A, 30 spaces and B. The raster header gives the
    // width in bytes and the height in rows, low byte first, so 16 dots by 1 row become 0200 and
    // 0100. The QR is printed because a bitmap was passed in, although the document has no QR
    // line, and a feed of one line follows it.
    QByteArray expected = QByteArray::fromHex("1b40 1b6101 1b4501") + "Lan\n" + QByteArray::fromHex("1b6100 1b4500") +
                          "A" + QByteArray(30, ' ') + "B\n" + QByteArray::fromHex("1b6100 1d7630000200 0100 f00f 1b6401") +
                          QByteArray::fromHex("1b4500 1b6100 1b6404 1d564200");
    EXPECT_EQ(doc.escPosText(PaperWidth::mm58, true, qr).toHex(' '), expected.toHex(' '));

    // 8 dots make one byte per row, so the header says 0100 by 0200 and exactly 2 data bytes
    // follow. If the two disagreed, the printer would take pixels for commands or commands for
    // pixels.
    const MonochromeBitmap image{8, 2, QByteArray::fromHex("8001")};
    EXPECT_EQ(ReceiptDocument::escPosImage(image, false).toHex(' '),
              QByteArray::fromHex("1b40 1b6100 1d76300001000200 8001 1b6406").toHex(' '));
}

// Text from customers and the catalogue reaches the printer only as printable ASCII: a control byte inside it
// would otherwise be a command (ESC p opens the cash drawer, GS V cuts, ESC @ resets), also in automatic and
// remote printing where nobody looks at the receipt first.
TEST(ReceiptDocument, ControlBytesInOutsideTextPrintAsSpaces)
{
    const std::pair<const char*, QString> controls[] = {
        {"ESC", u"\x1b"_s}, {"GS", u"\x1d"_s}, {"NUL", QString(QChar(0))}, {"LF", u"\n"_s},
        {"TAB", u"\t"_s},   {"CR", u"\r"_s},   {"DEL", u"\x7f"_s},
    };
    // The three fields reach the receipt by different lines; each is tried with each of the 7
    // control bytes.
    const std::pair<const char*, std::function<void(OrderDetail&, const QString&)>> fields[] = {
        {"customer name", [](OrderDetail& o, const QString& text) { o.customerName = text; }},
        {"note", [](OrderDetail& o, const QString& text) { o.note = text; }},
        {"product name", [](OrderDetail& o, const QString& text) { o.lineItems[0].productNameSnapshot = text; }},
    };
    for (const auto& [field, set] : fields) {
        for (const auto& [control, byte] : controls) {
            SCOPED_TRACE(std::string(field) + " with " + control);
            OrderDetail order = fixtureOrder();
            set(order, u"Lan"_s + byte + u"Anh"_s);
            QStringList texts;
            for (const PlainLine& line : receipt(order).plainLines(32))
                texts.append(line.text);
            // The bar between the lines keeps a match from spanning two of them: a line feed in
            // the text must become a space and not a line break.
            EXPECT_TRUE(texts.join(u'|').contains(u"Lan Anh"_s)) << texts.join(u'|').toStdString();
            EXPECT_EQ(EscPosBuilder::asciiFold(u"Lan"_s + byte + u"Anh"_s), u"Lan Anh"_s);
        }
    }

    // Whole commands hidden in every outside text: the receipt's bytes still decode to the builder's own
    // commands only (one reset, one feed and one cut), and every text byte is printable.
    OrderDetail order = fixtureOrder();
    // The _s suffix takes the literal's full length, so the zero byte inside stays part of the
    // string and does not end it.
    const QString drawer = u"\x1bp\x00\x32\x32"_s;
    const QString cut = u"\x1dVB\x00"_s;
    const QString reset = u"\x1b@"_s;
    order.customerName = u"Khách"_s + drawer;
    order.note = u"Ghi\r\nchú"_s + cut;
    order.lineItems[0].productNameSnapshot = reset + u"Phở"_s + drawer;
    order.lineItems[0].toppingSelections[0].name = u"Thịt\t"_s + cut;
    order.options[0].name = drawer + u"Bàn"_s;
    order.origin = u"Web\x7f"_s;
    order.orderNumber = u"DH\x1b@42"_s;
    const QByteArray bytes = receipt(order).escPosText(PaperWidth::mm58, true);
    fakes::EscPosDecoded decoded;
    ASSERT_NO_THROW(decoded = fakes::EscPosDecoder::decode(bytes));
    using K = fakes::EscPosItem::Kind;
    EXPECT_EQ(decoded.kinds().count(K::Initialize), 1);
    EXPECT_EQ(decoded.kinds().count(K::Drawer), 0);
    EXPECT_EQ(decoded.kinds().count(K::Cut), 1);
    // No QR bitmap is passed, so the feed that would follow one is absent and the closing feed is
    // the only one expected.
    EXPECT_EQ(decoded.kinds().count(K::Feed), 1);
    EXPECT_EQ(decoded.kinds().first(), K::Initialize);
    for (const QString& line : decoded.textLines()) {
        SCOPED_TRACE(line.toStdString());
        // Printable ASCII runs from 0x20 to 0x7e; the upper bound is exclusive because 0x7f is
        // DEL, which the origin above contains.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }));
    }
    // CR and LF become two spaces, GS and NUL one each. Wrapping by words then leaves single
    // spaces and none at the end, so the letters V and B of the cut command remain as ordinary
    // text.
    EXPECT_TRUE(decoded.textLines().contains(u"Ghi chu: Ghi chu VB"_s)) << decoded.textLines().join(u'|').toStdString();
}

} // namespace
