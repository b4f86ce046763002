#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

namespace marovelle::bench {

// What one measured process (the app or the floor) shares with the other: the sizes, the clock both sides
// read, the memory figures and the lines the child sends up to the bench's own process.
struct Sizes {
    int conversations = 200;    // in the inbox's workspace
    int cachedMessages = 1000;  // in each of the two chats opened in turn
    int openRounds = 20;        // each round opens both
    int longMessages = 10000;   // in the chat scrolled through
    int burstMessages = 500;    // pushed into the open chat
    int burstPerSecond = 50;
    int pictureChats = 30;      // opened one after the other
    int picturesPerChat = 4;
    int orders = 1000;          // in the orders list scrolled through
    int customers = 1000;       // in the customers list scrolled through

    static Sizes full() { return {}; }
    // The tests' smoke run: proves every step runs, in a few seconds of a sanitizer build.
    static Sizes small() { return {30, 60, 1, 200, 10, 100, 2, 2, 60, 60}; }
    QStringList arguments() const;
    static Sizes fromArguments(const QStringList& arguments);
};

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so that the bench can time another
// process's start from the moment it spawned it.
qint64 monotonicNs();

// The process's resident and proportional set sizes in bytes (/proc/self/smaps_rollup).
struct Memory {
    qint64 rss = 0;
    qint64 pss = 0;
};
Memory readMemory();

double percentile(std::vector<double> values, double fraction);

// A figure line for the bench's own process ("@figure <name> <value>"); everything else the child prints
// is passed through as log.
void report(const QString& name, double value);
void reportMemory(const QString& step);
// Any other line of the protocol ("@burst …", "@done").
void sendLine(const QByteArray& line);
// Blocks in the event loop until the bench's process writes a line to standard input; returns it.
QByteArray waitForLine();

// Runs the event loop until `done` holds or the time is up (false then).
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

// A step that cannot do what it says (a method or property the screen no longer has, a wait that ended
// without its state) ends the measured process at once with an error: figures of a step that did not run
// would read as the app's.
[[noreturn]] void failStep(const QString& what);
// Calls a method of a screen's object as the step's action; fails the step when the object has no such method.
void call(QObject* target, const char* method, QGenericArgument argument = QGenericArgument());
// Writes a declared property of a screen's object; fails the step when it has none or refuses the value.
void write(QObject* target, const char* property, const QVariant& value);
// waitUntil() that fails the step when the time runs out.
void require(const std::function<bool()>& done, const QString& what, int timeoutMs = 60000);

// Hands `step` to the event loop, to run at its next turn as real input does (a tap, a turn of the wheel).
// What the step releases with deleteLater() then goes at the end of that turn, as in the app; run straight from
// the bench's own code it would stay until the process ends (Qt deletes it only once an event loop outside the
// call returns, and the bench's code runs outside any).
void postStep(QObject* context, std::function<void()> step);

// QObjects of the process: counted from Qt's own creation and destruction hooks, installed at the start.
void countObjects();
qint64 liveObjects();
qint64 objectsMade();

// What a step leaves behind before its memory is read, the same on both sides: the event loop's pending
// work and deferred deletions, then one frame.
class FrameClock;
void settle(FrameClock& frames);
// The memory figures and the live QObjects after a step.
void reportStep(const QString& step);

// Frames of one window: asks for one and waits until it is on screen, and records the gaps between
// frames while frames are asked for continuously.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow& window);

    // Asks for a frame and returns once it was swapped; the milliseconds since `since` (ns, monotonic).
    double nextFrame(qint64 since);
    double nextFrame() { return nextFrame(monotonicNs()); }
    // Waits for the first frame swapped while `painted` holds (asking for frames meanwhile); the
    // milliseconds from `since` to that swap, or -1 when the time ran out.
    double waitForPainted(const std::function<bool()>& painted, qint64 since, int timeoutMs);
    qint64 lastSwapNs() const { return m_lastSwap; }
    int swaps() const { return m_swaps; }

    // While on, every swapped frame asks for the next one at once, as an animation on screen would, and the
    // gap since the previous swap is recorded: a gap is what the user sees as one frame.
    void setContinuous(bool on);
    std::vector<double> takeGaps();

    // Where the time of the frames from `since` went, as the scene graph reports its phases: everything before
    // it synchronises (the step itself, delegates made, bindings, polish), the synchronisation with the scene
    // graph, and rendering up to the swap. Milliseconds, summed over frames.
    struct Phases {
        double beforeSync = 0;
        double sync = 0;
        double render = 0;
    };
    // Adds the phases of the last frame, counted from `since`.
    void addLastPhases(qint64 since, Phases& phases) const;

private:
    QQuickWindow& m_window;
    qint64 m_lastSwap = 0;
    int m_swaps = 0;
    bool m_continuous = false;
    std::function<bool()> m_watch;
    qint64 m_watchedSwap = 0;
    std::vector<double> m_gaps;
    qint64 m_syncStart = 0;
    qint64 m_syncEnd = 0;
};

// The first window an engine makes, watched from before it loads: its frame clock, and the milliseconds from
// `spawned` to its first swapped frame (-1 until then).
class FirstWindow {
public:
    FirstWindow(QQmlApplicationEngine& engine, qint64 spawned);
    FrameClock* frames() const { return m_frames.get(); }
    double firstFrameMs() const { return m_firstFrame; }

private:
    std::unique_ptr<FrameClock> m_frames;
    double m_firstFrame = -1;
};

// The phases as figures: "<step>.share_before_sync" and so on, each in per cent of their sum.
void reportPhases(const QString& step, const FrameClock::Phases& phases);

// Scrolls `list` (a ListView) half a screen per frame from where it stands to its end, at most `limit` frames, and
// reports the frames under `step` (count, percentiles, longest, phases); a list that does not scroll fails the step.
void scrollToEnd(QQuickItem* list, FrameClock& frames, int limit, const QString& step);

} // namespace marovelle::bench
