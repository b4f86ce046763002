#include "foundation/launchedwork.h"
#include "leakcheck.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Work that a test's owners cancelled on their way out resumes from the event loop, and work on the thread
// pool ends when it ends, late on a slow machine. Let it end as each test ends (its count says when, not a
// number of passes), so that it never runs inside the next test and no coroutine frame outlives the program
// (LeakSanitizer watches).
class LetCancelledWorkEnd : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { marovelle::letLaunchedWorkEnd(std::chrono::seconds(20)); }
};

} // namespace

int main(int argc, char** argv)
{
    // Every test sees the shop's own zone, whatever machine runs it.
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    tzset();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("marovelle-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LetCancelledWorkEnd);
    const int status = RUN_ALL_TESTS();
    // What a model started in the process's own scope and nothing awaited ends here, before the program.
    marovelle::cancelProcessWork();
    // Only turn the event loop when something is left: after the suites' teardown, a D-Bus library's
    // connection to a private bus that a suite has already stopped would end the program on its next turn.
    const bool workLeft = marovelle::runningLaunchedWork() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0;
    if (workLeft && !marovelle::letLaunchedWorkEnd()) {
        std::fprintf(stderr, "%d launched tasks still running at the end of the test program\n",
                     marovelle::runningLaunchedWork());
        return 1;
    }
    marovelle::testing::checkLeaksNow();
    return status;
}
