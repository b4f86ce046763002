/*
 * Measures a running Qt Quick process from the inside and writes each result as a text line to
 * standard output. A step is posted to the event loop, FrameClock stamps the synchronisation and
 * swap signals of the frame it causes, and the scroll and memory steps turn these readings into
 * figures that leave through report() and sendLine(). Sizes and the lines read from standard input
 * bring in what the parent process decides. Waits run the event loop rather than sleep, so frames
 * and posted steps go on meanwhile. A step that cannot run ends the process through failStep().
 */
#include "probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

// QtCore's table of hooks for debugging tools (exported; the layout is versioned by Qt for them).
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace marovelle::bench {

QStringList Sizes::arguments() const
{
    QStringList list;
    // The values carry no names, so their order is the format and has to match the field table in
    // fromArguments(). The default sizes give "200,1000,20,10000,500,50,30,4,1000,1000".
    for (const int value : {conversations, cachedMessages, openRounds, longMessages, burstMessages, burstPerSecond,
                            pictureChats, picturesPerChat, orders, customers})
        list.append(QString::number(value));
    return {u"--sizes"_s, list.join(u',')};
}

Sizes Sizes::fromArguments(const QStringList& arguments)
{
    Sizes sizes;
    const qsizetype at = arguments.indexOf(u"--sizes"_s);
    // Without the flag, or with nothing after it, the default sizes stand.
    if (at < 0 || at + 1 >= arguments.size())
        return sizes;
    const QStringList values = arguments.at(at + 1).split(u',');
    int* fields[] = {&sizes.conversations, &sizes.cachedMessages, &sizes.openRounds, &sizes.longMessages,
                     &sizes.burstMessages, &sizes.burstPerSecond, &sizes.pictureChats, &sizes.picturesPerChat,
                     &sizes.orders, &sizes.customers};
    // A short list leaves the remaining fields at their defaults and extra values are ignored.
    // Text that is not a number becomes 0.
    for (qsizetype i = 0; i < values.size() && i < qsizetype(std::size(fields)); ++i)
        *fields[i] = values.at(i).toInt();
    return sizes;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Memory readMemory()
{
    Memory memory;
    QFile file(u"/proc/self/smaps_rollup"_s);
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    // A line such as "Rss:    2048 kB" is squeezed to single spaces and split, so parts[1] is the
    // number in kB: 2048 * 1024 gives 2097152 bytes. If the file cannot be opened, both figures
    // stay 0.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            memory.rss = parts[1].toLongLong() * 1024;
        else if (parts[0] == "Pss:")
            memory.pss = parts[1].toLongLong() * 1024;
    }
    return memory;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cut rounds to the nearest rank, with no interpolation. For 10 values,
    // 0.95 * 9 + 0.5 = 9.05 picks index 9, the largest. The vector is a copy, so sorting it leaves
    // the caller's samples in their order.
    const auto index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

void sendLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Standard output is fully buffered when it is a pipe, so without the flush the reader could
    // wait for a line that is still held here.
    std::fflush(stdout);
}

void postStep(QObject* context, std::function<void()> step)
{
    // The queued connection defers the step even when the caller is on the context's own thread.
    // If the context is destroyed first, the step is dropped.
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

namespace {

// Atomic because QObjects are made and destroyed on any thread. The counts order no other data, so
// relaxed additions are enough.
std::atomic<qint64> madeObjects{0};
std::atomic<qint64> destroyedObjects{0};

void objectAdded(QObject*)
{
    madeObjects.fetch_add(1, std::memory_order_relaxed);
}

void objectRemoved(QObject*)
{
    destroyedObjects.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Call this before the objects of interest exist: one made earlier is missing from madeObjects,
// but its destruction is still counted and lowers liveObjects().
void countObjects()
{
    // The table of hooks QtCore keeps for debugging tools: the creation and destruction callbacks sit at indexes
    // 3 and 4 of its (stable, versioned) layout.
    qtHookData[3] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[4] = reinterpret_cast<quintptr>(&objectRemoved);
}

qint64 liveObjects()
{
    return madeObjects.load() - destroyedObjects.load();
}

qint64 objectsMade()
{
    return madeObjects.load();
}

void settle(FrameClock& frames)
{
    // Handling events can post more events and more deferred deletions, hence several passes. The
    // deletions are sent by hand because processEvents() outside a running event loop leaves them
    // queued.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    frames.nextFrame();
}

void reportStep(const QString& step)
{
    reportMemory(step);
    report(u"objects."_s + step, double(liveObjects()));
}

void reportPhases(const QString& step, const FrameClock::Phases& phases)
{
    // The tiny floor avoids dividing by zero when no phase was recorded; the shares are then 0.
    // Phases of 6, 1 and 3 ms give 60, 10 and 30.
    const double total = std::max(phases.beforeSync + phases.sync + phases.render, 1e-9);
    report(step + u".share_before_sync"_s, 100 * phases.beforeSync / total);
    report(step + u".share_sync"_s, 100 * phases.sync / total);
    report(step + u".share_render"_s, 100 * phases.render / total);
}

FirstWindow::FirstWindow(QQmlApplicationEngine& engine, qint64 spawned)
{
    // The handlers capture this object, so it has to outlive the engine's loading and the window's
    // frames.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [this, spawned](QObject* object) {
        auto* window = qobject_cast<QQuickWindow*>(object);
        // A failed load reports a null object, which the cast passes on as null. Windows after the
        // first are ignored.
        if (!window || m_frames)
            return;
        m_frames = std::make_unique<FrameClock>(*window);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this, spawned] {
            if (m_firstFrame < 0)
                m_firstFrame = double(monotonicNs() - spawned) / 1e6;
        });
    });
}

void scrollToEnd(QQuickItem* list, FrameClock& frames, int limit, const QString& step)
{
    std::vector<double> times;
    FrameClock::Phases phases;
    while (!list->property("atYEnd").toBool() && int(times.size()) < limit) {
        // Taken before the step is posted, so the frame's time includes the scroll itself. The
        // step runs inside the event loop of nextFrame().
        const qint64 since = monotonicNs();
        postStep(list, [list] { write(list, "contentY", list->property("contentY").toReal() + list->height() / 2); });
        times.push_back(frames.nextFrame(since));
        frames.addLastPhases(since, phases);
    }
    // Also reached when the list already stood at its end or the limit is 0.
    if (times.empty())
        failStep(step + u": the list did not scroll"_s);
    report(step + u".frames"_s, double(times.size()));
    report(step + u".p50"_s, percentile(times, 0.50));
    report(step + u".p95"_s, percentile(times, 0.95));
    report(step + u".p99"_s, percentile(times, 0.99));
    report(step + u".max"_s, percentile(times, 1.0));
    reportPhases(step, phases);
}

void report(const QString& name, double value)
{
    sendLine("@figure " + name.toUtf8() + ' ' + QByteArray::number(value, 'f', 3));
}

void reportMemory(const QString& step)
{
    const Memory memory = readMemory();
    report(u"rss."_s + step, double(memory.rss) / (1024.0 * 1024.0));
    report(u"pss."_s + step, double(memory.pss) / (1024.0 * 1024.0));
}

QByteArray waitForLine()
{
    // Outlives the call because one read can bring more than a line: from "go\nst" this call
    // returns "go" and "st" waits for the rest.
    static QByteArray buffered;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    bool closed = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // End of input and a read error both end the wait.
        if (got <= 0)
            closed = true;
        else
            buffered.append(chunk, got);
    });
    while (!buffered.contains('\n') && !closed)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const qsizetype end = buffered.indexOf('\n');
    // Input closed before a whole line came; the result is empty.
    if (end < 0)
        return {};
    const QByteArray line = buffered.left(end);
    buffered.remove(0, end + 1);
    return line;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick; // wakes the wait when nothing else happens, so the time limit holds
    tick.start(50);
    // The state is tested before the clock, so one that already holds succeeds even with a limit
    // of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void failStep(const QString& what)
{
    std::fprintf(stderr, "bench step failed: %s\n", qPrintable(what));
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit() runs no destructors or exit handlers and need not flush the streams, which is why
    // both are flushed first.
    std::_Exit(1);
}

void call(QObject* target, const char* method, QGenericArgument argument)
{
    if (!target)
        failStep(u"no object to call %1 on"_s.arg(QLatin1String(method)));
    if (!QMetaObject::invokeMethod(target, method, argument))
        failStep(u"%1 has no method %2"_s.arg(QLatin1String(target->metaObject()->className()), QLatin1String(method)));
}

void write(QObject* target, const char* property, const QVariant& value)
{
    if (!target)
        failStep(u"no object to set %1 on"_s.arg(QLatin1String(property)));
    // The property is looked up first because setProperty() with an undeclared name would add a
    // dynamic property to the object.
    if (target->metaObject()->indexOfProperty(property) < 0 || !target->setProperty(property, value))
        failStep(u"%1 has no writable property %2"_s.arg(QLatin1String(target->metaObject()->className()),
                                                         QLatin1String(property)));
}

void require(const std::function<bool()>& done, const QString& what, int timeoutMs)
{
    if (!waitUntil(done, timeoutMs))
        failStep(what);
}

FrameClock::FrameClock(QQuickWindow& window) : m_window(window)
{
    // With the threaded render loop these signals come from the render thread. A direct connection
    // stamps them there at once, while a queued one would run only after the synchronisation that
    // blocks the GUI thread.
    connect(&window, &QQuickWindow::beforeSynchronizing, this, [this] { m_syncStart = monotonicNs(); },
            Qt::DirectConnection);
    connect(&window, &QQuickWindow::afterSynchronizing, this, [this] { m_syncEnd = monotonicNs(); },
            Qt::DirectConnection);
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        const qint64 now = monotonicNs();
        // setContinuous() sets m_lastSwap to 0, so the first swap after switching on only starts
        // the measurement and the idle time before it is not a gap.
        if (m_continuous && m_lastSwap > 0)
            m_gaps.push_back(double(now - m_lastSwap) / 1e6);
        m_lastSwap = now;
        ++m_swaps;
        // The watch is tested at the swap and cleared once it holds, so m_watchedSwap keeps the
        // first matching frame.
        if (m_watch && m_watch()) {
            m_watchedSwap = now;
            m_watch = {};
        }
        if (m_continuous)
            m_window.update();
    });
}

double FrameClock::nextFrame(qint64 since)
{
    const int before = m_swaps;
    m_window.update();
    // There is no time limit here: the window has to be able to render, or this never returns.
    while (m_swaps == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return double(m_lastSwap - since) / 1e6;
}

double FrameClock::waitForPainted(const std::function<bool()>& painted, qint64 since, int timeoutMs)
{
    m_watchedSwap = 0;
    m_watch = painted;
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(50);
    while (m_watchedSwap == 0) {
        if (timer.elapsed() > timeoutMs) {
            // The predicate may refer to the caller's locals, so it must not stay behind for a
            // later swap.
            m_watch = {};
            return -1;
        }
        // What changes the screen asks for a frame itself; this one only makes sure a frame comes once the
        // state is there.
        if (painted())
            m_window.update();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return double(m_watchedSwap - since) / 1e6;
}

void FrameClock::setContinuous(bool on)
{
    m_continuous = on;
    m_lastSwap = 0;
    if (on)
        m_window.update();
}

void FrameClock::addLastPhases(qint64 since, Phases& phases) const
{
    // Stamps that do not run in the order since, sync start, sync end, swap do not describe one
    // frame of this step, and nothing is added. With since at 0, sync from 6 to 7 ms and the swap
    // at 10 ms, the sums grow by 6, 1 and 3.
    if (m_syncStart < since || m_syncEnd < m_syncStart || m_lastSwap < m_syncEnd)
        return;
    phases.beforeSync += double(m_syncStart - since) / 1e6;
    phases.sync += double(m_syncEnd - m_syncStart) / 1e6;
    phases.render += double(m_lastSwap - m_syncEnd) / 1e6;
}

std::vector<double> FrameClock::takeGaps()
{
    // Hands over the gaps and leaves the list empty, so each call returns only those recorded
    // since the one before.
    return std::exchange(m_gaps, {});
}

} // namespace marovelle::bench
