// A large order list reply: 1,000 orders with lines, toppings, options and a shipment, decoded leniently
// through the order page and parsed with QJsonDocument alone. The ratio is the figure to watch.

#include "pagefixtures.h"

#include "orders/orderlistservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::bench;

namespace {

// Only the id and the order number differ between orders, so the body's size grows evenly with
// count and the same count always gives the same bytes.
QByteArray orderPage(int count)
{
    QJsonArray orders;
    for (int n = 0; n < count; ++n) {
        QJsonArray lines;
        // Quantities run 1, 2, 3; at 40000 each, before toppings, the lines come to the 240000
        // given below as subtotal.
        for (int k = 0; k < 3; ++k) {
            lines.append(QJsonObject{
                {u"product_id"_s, u"p-"_s + QString::number(k)},
                {u"product_name_snapshot"_s, u"Trà sữa trân châu"_s},
                {u"unit_price_snapshot"_s, 40000},
                {u"quantity"_s, 1 + k},
                {u"topping_selections"_s, QJsonArray{QJsonObject{{u"id"_s, 7}, {u"name"_s, u"Trân châu đen"_s},
                                                                 {u"price"_s, 5000}}}}});
        }
        orders.append(QJsonObject{
            {u"id"_s, u"ord-"_s + QString::number(n)},
            {u"order_number"_s, u"DH"_s + QString::number(10000 + n)},
            {u"status"_s, u"pending"_s},
            {u"line_items"_s, lines},
            {u"discount_amount"_s, 0},
            {u"subtotal"_s, 240000},
            {u"total"_s, 240000},
            {u"note"_s, u"Ít đá"_s},
            {u"customer_name_snapshot"_s, u"Nguyễn Thu Trang"_s},
            {u"customer_phone_snapshot"_s, u"0934567890"_s},
            {u"created_at"_s, u"2024-05-01T08:15:30.123Z"_s},
            {u"order_type"_s, u"delivery"_s},
            {u"options"_s, QJsonArray{QJsonObject{{u"key"_s, u"giao_luc"_s}, {u"name"_s, u"Giờ giao"_s},
                                                  {u"value"_s, u"2024-05-02T09:30"_s}, {u"type"_s, u"datetime"_s}}}},
            {u"payment_code"_s, u"TBL48213"_s},
            {u"shipping"_s, QJsonObject{{u"carrier"_s, u"Ahamove"_s}, {u"fee"_s, 32000}, {u"state"_s, u"delivering"_s},
                                        {u"status_text"_s, u"Tài xế đang giao"_s}}}});
    }
    // Compact output, so the bytes measured are not padded with indentation. The total equals
    // count, making this a list that fits in one reply.
    return QJsonDocument(QJsonObject{{u"orders"_s, orders}, {u"total"_s, count}}).toJson(QJsonDocument::Compact);
}

// Times the full decode in the loop, then works out its cost relative to a bare parse of the same
// body.
void BM_OrderPage1000_Decode(benchmark::State& state)
{
    static const QByteArray body = orderPage(1000);
    for (auto _ : state) {
        OrderPage page = json::decode<OrderPage>(body);
        // Checked in each iteration, so that a decode which drops orders, and may be faster for
        // it, is reported as an error.
        if (page.orders.size() != 1000)
            state.SkipWithError("an order did not decode");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    // Both sides are timed here, one after the other on the same bytes, rather than taken from the
    // other benchmark, which may have run under a different load. The fastest of 10 leaves out
    // runs that were interrupted.
    const qint64 parse = fastestOf(10, [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(body)); });
    const qint64 decode = fastestOf(10, [&] { benchmark::DoNotOptimize(json::decode<OrderPage>(body)); });
    // With a decode of 30 ms and a parse of 10 ms this reports 3. The floor of 1 ns keeps the
    // division defined.
    state.counters["x_QJsonDocument"] = double(decode) / double(std::max<qint64>(parse, 1));
}

// The baseline in absolute time. It builds its own body, identical to the decoding benchmark's
// because the builder depends on count alone.
void BM_OrderPage1000_QJsonDocumentOnly(benchmark::State& state)
{
    static const QByteArray body = orderPage(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_OrderPage1000_QJsonDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderPage1000_Decode)->Unit(benchmark::kMillisecond);
