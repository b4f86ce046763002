// A reply of chat messages just under the API client's size limit, fetched from the fake service over loopback
// and decoded while a 1 ms ticker runs on the GUI thread: the longest gap between its ticks is the longest the
// window could not draw ("longest_stall_ms", wall time, which on a busy machine includes the time the thread
// waited for a core; "longest_busy_ms" counts only the GUI thread's own CPU time between two ticks). Beside
// it, the same body decoded on the GUI thread, which is what the window waited before the decode moved to
// the thread pool.
//
// MAROVELLE_BENCH_SMALL (any value) uses a body of 1 MiB: the tests' smoke run only proves the bench runs.

#include "pagefixtures.h"

#include "api/apiclient.h"
#include "conversations/message.h"
#include "fakes/fakeservice.h"
#include "foundation/cancellation.h"
#include "foundation/paged.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace marovelle;
using namespace marovelle::bench;
using namespace Qt::StringLiterals;

namespace {

struct NoTokens final : AuthTokenProvider {
    QCoro::Task<std::optional<QString>> idToken() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> idToken(bool) override { co_return std::nullopt; }
};

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 targetBytes()
{
    return qEnvironmentVariableIsSet("MAROVELLE_BENCH_SMALL") ? 1024 * 1024 : HttpRequest::defaultMaxReplyBytes - 64 * 1024;
}

// A page of messages just under targetBytes().
const QByteArray& pageNearTheLimit(int* count)
{
    static int messages = 0;
    static const QByteArray body = [] {
        // Sized from a sample, a little under, so that the long page is made once.
        const double perMessage = double(messagePage(1000).size()) / 1000;
        messages = int(double(targetBytes()) / perMessage * 0.995);
        QByteArray page = messagePage(messages);
        while (page.size() > targetBytes())
            page = messagePage(messages -= 100);
        return page;
    }();
    *count = messages;
    return body;
}

// The fake service on a thread of its own, so that what it does to send 16 MiB never shows as a stall of
// the client's thread.
class ServiceThread {
public:
    explicit ServiceThread(const QByteArray& body)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_anchor, [this, body] {
            m_service = std::make_unique<fakes::FakeService>();
            m_service->start();
            m_service->on("GET", u"/api/messages"_s, fakes::FakeReply::json(body));
            m_url = m_service->baseUrl();
        }, Qt::BlockingQueuedConnection);
    }
    ~ServiceThread()
    {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_service.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QUrl url() const { return m_url; }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<fakes::FakeService> m_service;
    QUrl m_url;
};

void BM_ReplyAtTheLimit_LongestStall(benchmark::State& state)
{
    int count = 0;
    const QByteArray& body = pageNearTheLimit(&count);
    ServiceThread service(body);
    QNetworkAccessManager network;
    APIClient client(service.url(), std::make_shared<NoTokens>(), network);

    double longest = 0;
    double busiest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 gap = 0;
        qint64 busy = 0;
        qint64 cpuAtTick = threadCpuNs();
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed());
            sinceTick.restart();
            const qint64 cpu = threadCpuNs();
            busy = std::max(busy, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });

        QEventLoop loop;
        qsizetype received = -1;
        std::optional<Paged<Message>> kept; // let go after the ticker: a screen would keep the page
        CancelScope scope;
        sinceTick.start();
        ticker.start();
        scope.launch([&]() -> QCoro::Task<> {
            try {
                kept = co_await client.json<Paged<Message>>(u"GET"_s, u"/messages"_s);
                received = kept->data.size();
            } catch (const std::exception&) {
            }
            loop.quit();
        });
        if (received < 0)
            loop.exec();
        ticker.stop();
        if (received != count)
            state.SkipWithError("the page did not arrive whole");
        longest = std::max(longest, double(gap) / 1e6);
        busiest = std::max(busiest, double(busy) / 1e6);
    }
    state.counters["body_MiB"] = double(body.size()) / (1024.0 * 1024.0);
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_busy_ms"] = busiest;
}

void BM_ReplyAtTheLimit_DecodeOnTheGuiThread(benchmark::State& state)
{
    int count = 0;
    const QByteArray& body = pageNearTheLimit(&count);
    for (auto _ : state) {
        const Paged<Message> page = json::decode<Paged<Message>>(body);
        if (page.data.size() != count)
            state.SkipWithError("the page did not decode whole");
        benchmark::DoNotOptimize(page);
    }
    state.counters["body_MiB"] = double(body.size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_ReplyAtTheLimit_LongestStall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplyAtTheLimit_DecodeOnTheGuiThread)->Unit(benchmark::kMillisecond);
