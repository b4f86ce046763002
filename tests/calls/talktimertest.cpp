#include "calls/talktimer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;

TEST(TalkTimer, MinutesAndSecondsSinceTheConnection)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const struct {
        qint64 elapsedMs;
        QString text;
    } cases[] = {
        {0, u"00:00"_s},          {999, u"00:00"_s},        {59'900, u"00:59"_s},
        {3'600'000, u"60:00"_s},  {3'725'000, u"62:05"_s},  {(75 * 60 + 3) * 1000, u"75:03"_s},
        {6'000'000, u"100:00"_s}, {-2'500, u"00:00"_s}, // a start slightly in the future (clock skew)
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalkTimer::text(start, start.addMSecs(c.elapsedMs)), c.text) << c.elapsedMs;
}

TEST(TalkTimer, RefreshesEverySecondOfTheCallOnTheClock)
{
    ManualClock clock;
    TalkTimer timer;
    timer.setClock(clock);
    EXPECT_EQ(timer.text(), u""_s);

    int changes = 0;
    QObject::connect(&timer, &TalkTimer::textChanged, [&] { ++changes; });
    timer.setConnectedAt(clock.now().addMSecs(-3'724'400));
    EXPECT_EQ(timer.text(), u"62:04"_s);
    EXPECT_EQ(clock.pendingDurations(), QList{600ms}); // the schedule keeps the connection's seconds
    clock.advance(600ms);
    EXPECT_EQ(timer.text(), u"62:05"_s);
    clock.advance(999ms);
    EXPECT_EQ(timer.text(), u"62:05"_s);
    clock.advance(1ms);
    EXPECT_EQ(timer.text(), u"62:06"_s);
    EXPECT_EQ(changes, 3);

    // A start in the future shows 00:00 and starts counting when it comes.
    timer.setConnectedAt(clock.now().addSecs(2));
    EXPECT_EQ(timer.text(), u"00:00"_s);
    clock.advance(3s);
    EXPECT_EQ(timer.text(), u"00:01"_s);

    // Without a start nothing is shown and nothing waits on the clock.
    timer.setConnectedAt({});
    EXPECT_EQ(timer.text(), u""_s);
    QCoreApplication::processEvents(); // the ended schedule's wake-up is posted
    clock.advance(5s);
    EXPECT_EQ(timer.text(), u""_s);
}
