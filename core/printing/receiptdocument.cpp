/*
 * Turns an order into a flat list of typed lines and turns that list into printer bytes. make()
 * decides what appears and in which order, and the later steps only lay it out. For text,
 * plainLines() folds and wraps the lines to a column count and escPosText() encodes them. For
 * images, escPosImage() wraps a bitmap that was drawn elsewhere from the same list. The QR travels
 * apart from the text: qrURL() gives its address, and the caller hands the finished bitmap to
 * escPosText().
 */
#include "receiptdocument.h"

#include "escposbuilder.h"

#include "formatting/format.h"
#include "orders/orderdetail.h"
#include "orders/orderstatus.h"
#include "orders/ordertype.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

void appendHeader(QList<ReceiptLine>& lines, const ReceiptStore& store)
{
    // The count is kept so that the closing blank line is added only if the store gave a name, an
    // address or a phone.
    const qsizetype before = lines.size();
    if (!store.name.isEmpty())
        lines.append(ReceiptLine::title(store.name));
    if (!store.address.isEmpty())
        lines.append(ReceiptLine::center(store.address));
    if (!store.phone.isEmpty())
        lines.append(ReceiptLine::center(u"ĐT: "_s + store.phone));
    if (lines.size() > before)
        lines.append(ReceiptLine::blank());
}

// Each item takes a bold name line, then a quantity line, then one line per topping. With hidden
// prices the quantity stands alone and toppings lose their price too. Otherwise 2 pieces at 25000
// show the unit price on the left and 50000 on the right; topping prices are shown but not added
// to that amount.
void appendItems(QList<ReceiptLine>& lines, const OrderDetail& order, bool hidden)
{
    for (const OrderDetail::Line& item : order.lineItems) {
        lines.append(ReceiptLine::plain(item.productNameSnapshot, true));
        if (hidden) {
            lines.append(ReceiptLine::plain(u"  SL: "_s + QString::number(item.quantity)));
        } else {
            lines.append(ReceiptLine::pair(u"  "_s + QString::number(item.quantity) + u" x "_s +
                                               Format::money(item.unitPriceSnapshot),
                                           Format::money(item.unitPriceSnapshot * item.quantity)));
        }
        for (const Topping& topping : item.toppingSelections) {
            QString text = u"  + "_s + topping.name;
            if (!hidden && topping.price > 0)
                text += u" ("_s + Format::money(topping.price) + u")"_s;
            lines.append(ReceiptLine::plain(text));
        }
    }
}

void appendTotals(QList<ReceiptLine>& lines, const OrderDetail& order, const PrintOptions& options)
{
    // An order without a positive subtotal gets one worked back from its total: a total of 90000
    // with a discount of 10000 gives 100000. It is printed only together with the discount line.
    const double subtotal = order.subtotal > 0 ? order.subtotal : order.total + order.discountAmount;
    if (order.discountAmount > 0 && !options.hideDiscount) {
        lines.append(ReceiptLine::pair(u"Tạm tính"_s, Format::money(subtotal)));
        lines.append(ReceiptLine::pair(u"Giảm giá"_s, u"-"_s + Format::money(order.discountAmount)));
    }
    lines.append(ReceiptLine::pair(u"TỔNG CỘNG"_s, Format::money(order.total), true));
    if (const auto& qr = order.paymentQr) {
        lines.append(ReceiptLine::divider());
        lines.append(ReceiptLine::plain(u"Chuyển khoản: "_s + qr->bankName));
        lines.append(ReceiptLine::plain(u"STK: "_s + qr->accountNo));
        if (qr->accountName && !qr->accountName->isEmpty())
            lines.append(ReceiptLine::plain(*qr->accountName));
        if (!qr->content.isEmpty())
            lines.append(ReceiptLine::plain(u"Nội dung: "_s + qr->content));
    }
}

// The code is offered only while money is still owed: the order is unpaid, not cancelled and has a
// total above zero. Hidden prices also rule it out, because they leave the amount off the paper.
bool printsPaymentQr(const OrderDetail& order, const PrintOptions& options, bool hidden)
{
    return options.printPaymentQr && !hidden && order.paymentQr && !order.paymentQr->url.isEmpty() &&
           !order.paidAt && order.status != OrderStatus::cancelled.key && order.total > 0;
}

// Words of single-space-separated text in lines of at most `columns` characters; a longer word is cut.
QStringList wrap(const QString& text, int columns)
{
    QStringList out;
    QString current;
    // Folding comes before splitting, so widths are counted on the characters that get printed.
    // Skipping empty parts collapses runs of spaces.
    for (QString word : EscPosBuilder::asciiFold(text).split(u' ', Qt::SkipEmptyParts)) {
        // A word of 70 characters at 32 columns gives two full lines and leaves 6 characters,
        // which the next word may join. `columns` must be at least 1, or the word would never get
        // shorter and the loop would not end.
        while (word.size() > columns) {
            if (!current.isEmpty()) {
                out.append(current);
                current.clear();
            }
            out.append(word.left(columns));
            word = word.mid(columns);
        }
        // The extra 1 below counts the joining space: at 10 columns, words of 5 and 4 characters
        // fill the line exactly and stay together.
        if (current.isEmpty())
            current = word;
        else if (current.size() + 1 + word.size() > columns) {
            out.append(current);
            current = word;
        } else {
            current += u' ' + word;
        }
    }
    if (!current.isEmpty())
        out.append(current);
    // A text without words still yields one empty line, so callers get at least one line for each
    // text.
    if (out.isEmpty())
        out.append(QString());
    return out;
}

} // namespace

// Builds the sections from top to bottom: header, title, order facts, items, totals, note, footer,
// number and QR. Missing or empty facts leave out their line instead of printing a label without a
// value.
ReceiptDocument ReceiptDocument::make(const OrderDetail& order, const ReceiptStore& store,
                                      const PrintOptions& options, const QDateTime& now, const QTimeZone& zone)
{
    // Worked out once and passed on, so that items, totals and QR agree on whether prices show.
    const bool hidden = options.hidesPrices(order);
    QList<ReceiptLine> lines;
    if (!options.hideHeader)
        appendHeader(lines, store);
    lines.append(ReceiptLine::center(u"HÓA ĐƠN"_s));
    lines.append(ReceiptLine::divider());
    if (!options.orderNumberAtEnd)
        lines.append(ReceiptLine::pair(u"Số"_s, order.orderNumber, true));

    // An order without a creation time falls back to `now` even when the order's time is asked
    // for.
    const QDateTime printed = options.useOrderTime && order.createdAt ? *order.createdAt : now;
    lines.append(ReceiptLine::pair(u"Ngày"_s, Format::date(printed, zone) + u' ' + Format::clock(printed, zone)));
    // A missing type is looked up as an empty string; a type that is not recognised prints no
    // line.
    if (const auto type = orderType::fromRaw(order.orderType.value_or(QString())))
        lines.append(ReceiptLine::pair(u"Loại"_s, orderType::title(*type)));
    if (order.origin && !order.origin->isEmpty())
        lines.append(ReceiptLine::pair(u"Nguồn"_s, *order.origin));
    // Either a name or a phone is enough for the customer line.
    if ((order.customerName && !order.customerName->isEmpty()) ||
        (order.customerPhone && !order.customerPhone->isEmpty()))
        lines.append(ReceiptLine::pair(u"Khách"_s, order.customerDisplay()));
    for (const OrderOptionValue& option : order.options)
        lines.append(ReceiptLine::pair(option.name, option.displayText(zone)));
    lines.append(ReceiptLine::divider());

    appendItems(lines, order, hidden);
    lines.append(ReceiptLine::divider());
    // Hidden prices drop the whole block, the bank transfer details included, while the divider
    // above it stays.
    if (!hidden)
        appendTotals(lines, order, options);
    if (order.note && !order.note->isEmpty()) {
        lines.append(ReceiptLine::divider());
        lines.append(ReceiptLine::plain(u"Ghi chú: "_s + *order.note));
    }
    if (!store.footer.isEmpty()) {
        lines.append(ReceiptLine::blank());
        lines.append(ReceiptLine::center(store.footer));
    }
    if (options.orderNumberAtEnd) {
        lines.append(ReceiptLine::divider());
        lines.append(ReceiptLine::title(order.orderNumber));
    }
    // The QR has to remain the last line: escPosText() sends its bitmap after all text, so a line
    // added below it here would print above the code in text mode, away from its place in the
    // image.
    if (printsPaymentQr(order, options, hidden)) {
        lines.append(ReceiptLine::blank());
        lines.append(ReceiptLine::center(u"Quét mã để thanh toán"_s));
        lines.append(ReceiptLine::qr(order.paymentQr->url));
    }
    return ReceiptDocument{lines};
}

ReceiptDocument ReceiptDocument::testPage(const ReceiptStore& store, const QString& printerName)
{
    return ReceiptDocument{{
        ReceiptLine::title(store.name.isEmpty() ? u"Marovelle"_s : store.name),
        ReceiptLine::center(u"PHIẾU IN THỬ"_s),
        ReceiptLine::divider(),
        ReceiptLine::plain(u"Máy in: "_s + printerName),
        ReceiptLine::plain(u"Tiếng Việt: Phạm Quỳnh Hương, ưu đãi, thanh toán"_s),
        ReceiptLine::pair(u"Thành tiền"_s, Format::money(123000), true),
        ReceiptLine::divider(),
        ReceiptLine::center(u"In thử thành công"_s),
    }};
}

// make() adds at most one qr line, and none when the code is not wanted, so an empty result tells
// the caller that there is nothing to fetch.
std::optional<QString> ReceiptDocument::qrURL() const
{
    for (const ReceiptLine& line : lines) {
        if (line.kind == ReceiptLine::Kind::Qr)
            return line.text;
    }
    return std::nullopt;
}

QList<PlainLine> ReceiptDocument::plainLines(int columns) const
{
    // Zero or negative widths are raised to 1, which wrap() needs in order to finish.
    columns = std::max(columns, 1);
    QList<PlainLine> out;
    for (const ReceiptLine& line : lines) {
        switch (line.kind) {
        case ReceiptLine::Kind::Title:
        case ReceiptLine::Kind::Center:
            for (const QString& text : wrap(line.text, columns))
                out.append(PlainLine{text, line.kind == ReceiptLine::Kind::Title, true, false});
            break;
        case ReceiptLine::Kind::Text:
            for (const QString& text : wrap(line.text, columns))
                out.append(PlainLine{text, line.bold, false, false});
            break;
        case ReceiptLine::Kind::Pair: {
            const QString left = EscPosBuilder::asciiFold(line.text);
            const QString right = EscPosBuilder::asciiFold(line.right);
            // The 1 demands at least one space between the sides. At 32 columns, a left side of 9
            // and a right side of 8 get a gap of 15, which puts the right side flush with the
            // edge.
            if (left.size() + right.size() + 1 <= columns) {
                const QString gap(columns - left.size() - right.size(), u' ');
                out.append(PlainLine{left + gap + right, line.bold, false, false});
            } else {
                // When both sides do not fit, the left one wraps on lines of its own and the right
                // one follows on the next line, pushed to the right edge. The lower bound of 0
                // keeps the gap from going negative when the right side is wider than the line.
                for (const QString& text : wrap(left, columns))
                    out.append(PlainLine{text, line.bold, false, false});
                const QString gap(std::max<qsizetype>(columns - right.size(), 0), u' ');
                out.append(PlainLine{gap + right, line.bold, false, false});
            }
            break;
        }
        // The code has no text form, so it leaves no trace here; escPosText() sends it as a
        // bitmap.
        case ReceiptLine::Kind::Qr: break;
        case ReceiptLine::Kind::Divider: out.append(PlainLine{QString(columns, u'-'), false, false, false}); break;
        case ReceiptLine::Kind::Blank: out.append(PlainLine{}); break;
        }
    }
    return out;
}

// Alignment and bold are sent before each line because the printer keeps its last setting; without
// that, a bold title would carry over into the lines below it.
QByteArray ReceiptDocument::escPosText(PaperWidth paper, bool cut, const std::optional<MonochromeBitmap>& qr) const
{
    EscPosBuilder builder;
    builder.initialize();
    for (const PlainLine& line : plainLines(paperWidth::columns(paper))) {
        builder.align(line.center ? EscPosBuilder::Align::Center : EscPosBuilder::Align::Left);
        builder.bold(line.bold);
        builder.line(line.text);
    }
    if (qr) {
        builder.align(EscPosBuilder::Align::Left);
        builder.raster(*qr);
        builder.feed(1);
    }
    // Bold and alignment are put back to plain before the end, so the last line's settings do not
    // stay on in the printer.
    builder.bold(false);
    builder.align(EscPosBuilder::Align::Left);
    // The feed has to precede the cut, because the cutter sits beyond the print head and would
    // otherwise go through the last lines. Without a cut the paper is fed further, 6 instead of 4.
    builder.feed(cut ? 4 : 6);
    if (cut)
        builder.cut();
    return builder.data();
}

// The bitmap already holds the whole receipt with its QR, so a single raster is sent and no text.
// The ending matches that of escPosText().
QByteArray ReceiptDocument::escPosImage(const MonochromeBitmap& bitmap, bool cut)
{
    EscPosBuilder builder;
    builder.initialize();
    builder.align(EscPosBuilder::Align::Left);
    builder.raster(bitmap);
    builder.feed(cut ? 4 : 6);
    if (cut)
        builder.cut();
    return builder.data();
}

} // namespace marovelle
