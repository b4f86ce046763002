// Decoding one page of 1,000 chat messages, against parsing the same bytes with QJsonDocument alone: the
// ratio is what the field tables, key conversion, dates and lenient fallbacks cost on top of the parse.

#include "conversations/message.h"
#include "foundation/paged.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// A page as the service sends it: mostly text, some images, replies, bank notices, orders and reactions.
QByteArray messagePage(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const bool agent = i % 3 == 0;
        QJsonObject m{{u"id"_s, u"msg-%1"_s.arg(i, 6, 10, QChar(u'0'))},
                      {u"conversation_id"_s, u"conv-000042"_s},
                      {u"sender_type"_s, agent ? u"agent"_s : u"contact"_s},
                      {u"content"_s, u"Dạ shop ơi, mẫu này còn size M không ạ? Em lấy 2 cái nhé (%1)"_s.arg(i)},
                      {u"message_type"_s, i % 10 == 0 ? u"image"_s : u"text"_s},
                      {u"status"_s, agent ? u"delivered"_s : u"read"_s},
                      {u"created_at"_s, QDateTime(QDate(2024, 5, 1), QTime(8, 0).addSecs(i * 37).addMSecs(i % 1000),
                                                  Qt::OffsetFromUTC, 7 * 3600)
                                            .toString(Qt::ISODateWithMs)}};
        if (i % 10 == 0)
            m.insert(u"media_url"_s, u"https://cdn.example.vn/m/%1.jpg"_s.arg(i));
        if (i % 4 == 0) {
            QJsonObject metadata{{u"sender_name"_s, agent ? u"Lan"_s : u"Chị Hoa"_s}};
            if (i % 8 == 0) {
                metadata.insert(u"reply_to_preview"_s, u"Còn hàng không em?"_s);
                metadata.insert(u"reply_to_sender_name"_s, u"Chị Hoa"_s);
            }
            if (i % 20 == 0)
                metadata.insert(u"bank_tx"_s, QJsonObject{{u"amount"_s, 150000 + i}});
            if (i % 28 == 0)
                metadata.insert(u"order"_s, QJsonObject{{u"id"_s, u"ord-%1"_s.arg(i)}, {u"order_number"_s, u"DH-%1"_s.arg(i)}});
            m.insert(u"metadata"_s, metadata);
        }
        if (i % 5 == 0) {
            m.insert(u"reactions"_s, QJsonArray{QJsonObject{{u"icon"_s, u"/-heart"_s}, {u"reactor_name"_s, u"Lan"_s}},
                                                QJsonObject{{u"icon"_s, u"/-strong"_s}}});
        }
        data.append(m);
    }
    const QJsonObject page{{u"data"_s, data}, {u"total"_s, 5000}, {u"page"_s, 1}, {u"limit"_s, count}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

const QByteArray& thousandMessages()
{
    static const QByteArray body = messagePage(1000);
    return body;
}

// The fastest of a few timed runs, in nanoseconds.
template<typename Work>
qint64 fastestOf(int runs, Work work)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

void BM_MessagePage_QJsonDocumentOnly(benchmark::State& state)
{
    const QByteArray& body = thousandMessages();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_MessagePage_Decode1000(benchmark::State& state)
{
    const QByteArray& body = thousandMessages();
    for (auto _ : state) {
        Paged<Message> page = json::decode<Paged<Message>>(body);
        if (page.data.size() != 1000)
            state.SkipWithError("a message did not decode");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.counters["messages/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);

    // Both measured here, side by side, so the ratio does not depend on which benchmark ran under which load.
    const qint64 parse = fastestOf(5, [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(body)); });
    const qint64 decode = fastestOf(5, [&] { benchmark::DoNotOptimize(json::decode<Paged<Message>>(body)); });
    state.counters["x_QJsonDocument"] = double(decode) / double(std::max<qint64>(parse, 1));
}

} // namespace

BENCHMARK(BM_MessagePage_QJsonDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagePage_Decode1000)->Unit(benchmark::kMillisecond);
