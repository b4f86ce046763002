// Planted offences against the wait rule, for the test of scripts/check-waits; never compiled. The script must
// report exactly the lines that end in an "offence" comment, and none of the sanctioned forms in between.
#include <QCoroTask>
#include <QCoroSignal> // offence
#include "qcoro/network/qcoronetworkreply.h" // offence
// #include <QCoroTimer> (inside a comment)

QCoro::Task<> waits(QTimer& timer, QNetworkAccessManager& network, QNetworkRequest request)
{
    co_await qCoro(&timer, &QTimer::timeout); // offence
    co_await QCoro::sleepFor(std::chrono::milliseconds(100)); // offence
    QNetworkReply* reply = network.get(request);
    co_await reply; // offence
    co_await *reply; // offence
    auto pending = network.post(request, QByteArray());
    const HttpReply answer = co_await std::move(pending); // offence
    const QString text = u"co_await qCoro(&timer, &QTimer::timeout)"_s;
    /* co_await QCoro::sleepFor(1s); */

    Suspension wait([](Suspension::Completion) {}, {});
    co_await wait;
    auto reading = onThreadPool([] { return 1; });
    const int read = co_await std::move(reading);
    auto sending = transfer(network, HttpRequest(), ProgressHandler());
    co_await std::move(sending);
    QCoro::Task<> child = other();
    co_await child;
    co_await clock.sleep(std::chrono::seconds(1));

    co_await json<Profile>(u"POST"_s, u"/me"_s, {}, EmptyBody{}); // offence
    Query query;
    EmptyBody body;
    co_await json<Profile>(u"POST"_s, u"/me"_s, std::move(query), std::move(body));
    scope.launch([this]() -> QCoro::Task<> { co_await refresh(); });
}

struct Raw {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle); // offence
    void await_resume() const noexcept {}
};

void blocking()
{
    QCoro::waitFor(waits()); // offence
}
