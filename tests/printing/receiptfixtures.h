/*
 * Builds the sample shop and order that the printing tests print and compare against. fixtureStore
 * and fixtureOrder return fresh values on each call, so a test can alter its own copy before
 * handing it to ReceiptDocument::make, while fixtureReceiptDocument joins the two unaltered. Dates
 * are built and formatted in receiptZone, so the machine's own time zone cannot shift them. Tests
 * spell these values out in their expected lines, so a change here has to be matched there.
 */
#pragma once

#include "orders/orderdetail.h"
#include "printing/receiptdocument.h"

#include <QDateTime>
#include <QTimeZone>

namespace marovelle::testing {

// The printing tests' time: UTC, "today" being 17/12/2026.
inline const QTimeZone receiptZone = QTimeZone::utc();
inline QDateTime receiptToday()
{
    return QDateTime(QDate(2026, 12, 17), QTime(9, 30), receiptZone);
}

inline ReceiptStore fixtureStore()
{
    return ReceiptStore{QStringLiteral("Tiệm Bánh Lan"), QStringLiteral("12 Lê Lợi, Huế"),
                        QStringLiteral("0905 123 456"), QStringLiteral("Cảm ơn quý khách!")};
}

// An unpaid delivery with two lines (one with toppings), a discount, an option, a note and a transfer QR.
inline OrderDetail fixtureOrder()
{
    OrderDetail order;
    order.id = QStringLiteral("o-1");
    order.orderNumber = QStringLiteral("DH-0042");
    order.status = QStringLiteral("pending");
    OrderDetail::Line pho;
    pho.productNameSnapshot = QStringLiteral("Phở bò đặc biệt");
    pho.unitPriceSnapshot = 55000;
    pho.quantity = 2;
    // One priced and one free topping: the text receipt shows 15.000 after the first and no price
    // at all after the second.
    pho.toppingSelections = {Topping{QStringLiteral("t1"), QStringLiteral("Thêm thịt"), std::nullopt, 15000},
                             Topping{QStringLiteral("t2"), QStringLiteral("Hành"), std::nullopt, 0}};
    OrderDetail::Line tea;
    tea.productNameSnapshot = QStringLiteral("Trà đá");
    tea.unitPriceSnapshot = 5000;
    tea.quantity = 1;
    order.lineItems = {pho, tea};
    // Nothing here computes the sums, so they must be kept in step by hand: 2 x 55000 + 15000 +
    // 5000 = 130000, less 10000 gives 120000, the amount the transfer QR also carries.
    order.subtotal = 130000;
    order.discountAmount = 10000;
    order.total = 120000;
    order.note = QStringLiteral("Ít cay");
    order.customerName = QStringLiteral("Phạm Quỳnh Hương");
    order.customerPhone = QStringLiteral("0912345678");
    order.createdAt = QDateTime(QDate(2026, 12, 17), QTime(8, 5), receiptZone);
    order.orderType = QStringLiteral("delivery");
    order.origin = QStringLiteral("Web");
    OrderOptionValue table;
    table.key = QStringLiteral("table");
    table.name = QStringLiteral("Số bàn");
    table.value = OptionValue{CustomFieldValue::number(7)};
    order.options = {table};
    order.paymentQr = PaymentQR{QStringLiteral("https://qr.example/o-1.png"), 120000, QStringLiteral("DH0042"),
                                QStringLiteral("Vietcombank"), QStringLiteral("0123456789"),
                                QStringLiteral("NGUYEN THI LAN")};
    return order;
}

// The fixture order's receipt with the default options, printed on the evening before.
inline ReceiptDocument fixtureReceiptDocument()
{
    // Earlier than the order's createdAt, so a receipt showing 17/12/2026 08:05 took its date from
    // the order and not from the time of printing.
    const QDateTime now(QDate(2026, 12, 16), QTime(21, 40), receiptZone);
    return ReceiptDocument::make(fixtureOrder(), fixtureStore(), PrintOptions(), now, receiptZone);
}

} // namespace marovelle::testing
