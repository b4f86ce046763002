#include "calls/callsviewmodel.h"
#include "calls/hotlinerowsmodel.h"
#include "memorycallsservice.h"
#include "rowmirror.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::call;
using marovelle::testing::MemoryCallsService;
using marovelle::testing::RowMirror;

namespace {

class HotlineList : public ::testing::Test {
protected:
    HotlineList()
    {
        for (HotlineRowsModel* rows : {groups.waiting(), groups.inProgress(), groups.history()})
            rows->setClock(clock);
        groups.setCalls(&model);
    }

    // "group:id" of every row, as the list answers now.
    QStringList shown() const
    {
        QStringList out;
        HotlineListModel* all = const_cast<HotlineGroups&>(groups).all();
        for (int row = 0; row < all->rowCount(); ++row) {
            const QModelIndex at = all->index(row);
            out.append(at.data(HotlineListModel::GroupRole).toString() + u':'
                       + at.data(CallLogItemListModel::CallIdRole).toString());
        }
        return out;
    }

    ManualClock clock{QDateTime::fromSecsSinceEpoch(1714557600 + 3600, Qt::UTC)};
    std::shared_ptr<MemoryCallsService> service = std::make_shared<MemoryCallsService>();
    CallsViewModel model{service};
    HotlineGroups groups;
};

} // namespace

// The groups one after the other; each group's insertions, removals, moves and changes land at the group's place,
// so that a view that only follows the signals shows what the list answers.
TEST_F(HotlineList, FollowsEachGroupAtItsPlace)
{
    QAbstractItemModelTester tester(groups.all());
    RowMirror mirror(groups.all());
    service->list = {
        call(u"w1"_s, CallLogStatus::Waiting, 1),
        call(u"w2"_s, CallLogStatus::Waiting, 2),
        call(u"p1"_s, CallLogStatus::InProgress, 3),
        call(u"h1"_s, CallLogStatus::Completed, 5),
        call(u"h2"_s, CallLogStatus::Completed, 4),
    };
    await(model.reload());
    EXPECT_EQ(shown(), (QStringList{u"waiting:w1"_s, u"waiting:w2"_s, u"inProgress:p1"_s, u"history:h1"_s,
                                    u"history:h2"_s}));
    EXPECT_EQ(groups.all()->count(), 5);
    EXPECT_EQ(mirror.rows(), mirror.read());

    // w1 is taken and ends, p1 ends, a call comes in, h2 gets its duration and h1 goes: every group changes.
    service->list = {
        call(u"w3"_s, CallLogStatus::Waiting, 0),
        call(u"w2"_s, CallLogStatus::Waiting, 2),
        call(u"w1"_s, CallLogStatus::InProgress, 1),
        call(u"p1"_s, CallLogStatus::Completed, 6),
        call(u"h2"_s, CallLogStatus::Completed, 4),
    };
    service->list[4].duration = 42;
    await(model.reload());
    EXPECT_EQ(shown(), (QStringList{u"waiting:w3"_s, u"waiting:w2"_s, u"inProgress:w1"_s, u"history:p1"_s,
                                    u"history:h2"_s}));
    EXPECT_EQ(mirror.rows(), mirror.read());
    EXPECT_EQ(mirror.resets(), 0) << "row by row, as the groups change";

    // Waiting empties while the history grows: the history's rows move up to the top.
    service->list = {
        call(u"h3"_s, CallLogStatus::Completed, 9),
        call(u"w1"_s, CallLogStatus::Completed, 1),
        call(u"p1"_s, CallLogStatus::Completed, 6),
        call(u"h2"_s, CallLogStatus::Completed, 4),
    };
    await(model.reload());
    EXPECT_EQ(shown(),
              (QStringList{u"history:h3"_s, u"history:p1"_s, u"history:h2"_s, u"history:w1"_s}));
    EXPECT_EQ(mirror.rows(), mirror.read());
    EXPECT_EQ(groups.all()->count(), 4);
}

// A tap reads the row's own group: the same rules as the group's list, at the row's place in the whole list.
TEST_F(HotlineList, ATapIsTheGroupsTap)
{
    service->list = {
        call(u"w1"_s, CallLogStatus::Waiting, 1),
        call(u"h1"_s, CallLogStatus::Completed, 5),
    };
    service->list[1].customerPhone = u"0901234567"_s;
    await(model.reload());
    const QVariantMap waiting = groups.all()->tap(0, false, u"u-1"_s).toMap();
    EXPECT_EQ(waiting.value(u"step"_s), u"claim"_s);
    EXPECT_EQ(waiting.value(u"callId"_s), u"w1"_s);
    const QVariantMap history = groups.all()->tap(1, false, u"u-1"_s).toMap();
    EXPECT_EQ(history, groups.history()->tap(0, false, u"u-1"_s).toMap());
    EXPECT_EQ(history.value(u"step"_s), u"callBack"_s);
    EXPECT_EQ(history.value(u"phone"_s), u"0901234567"_s);
    EXPECT_FALSE(groups.all()->tap(2, false, u"u-1"_s).isValid());
    EXPECT_FALSE(groups.all()->tap(-1, false, u"u-1"_s).isValid());

    // Without its call list the list is empty and so are its taps.
    groups.setCalls(nullptr);
    EXPECT_EQ(groups.all()->count(), 0);
    EXPECT_FALSE(groups.all()->tap(0, false, u"u-1"_s).isValid());
}
