#include "internalchattestsupport.h"
#include "foundation/clock.h"
#include "internalchat/internalmessagerowmodel.h"
#include "rowmirror.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

using InternalRowModel = ChatModelTest;

// One letter a row: "D" before a row with a day label, then "B" for a bubble that names its sender, "b" for one
// that does not, or the first letter of another kind.
QString rowShapes(const InternalMessageRowModel& rows)
{
    QString shape;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row, 0);
        if (index.data(InternalMessageRowModel::ShowsDayRole).toBool())
            shape += u'D';
        const QString kind = index.data(InternalMessageRowModel::KindRole).toString();
        if (kind == u"bubble"_s)
            shape += index.data(InternalMessageRowModel::ShowNameRole).toBool() ? u'B' : u'b';
        else
            shape += kind.front();
    }
    return shape;
}

// Each change reaches the rows next to it (the day label and the sender's name of the row after an insertion, a
// removal or an edit), and the list hears of each: what it holds after the signals is what the rows answer.
TEST_F(InternalRowModel, TheRowsAroundAChangeAreSignalledWithIt)
{
    const QString an = u"u-an"_s;
    const QString binh = u"u-binh"_s;
    const QList<InternalMessage> base{message(u"a1"_s, 0, an), message(u"a2"_s, 1, an), message(u"b1"_s, 2, binh),
                                      message(u"b2"_s, 3, binh), message(u"b3"_s, 4, binh)};
    const auto without = [&base](const QString& id) {
        QList<InternalMessage> page = base;
        page.removeIf([&id](const InternalMessage& m) { return m.id == id; });
        return page;
    };
    const auto refreshWith = [this](const QList<InternalMessage>& page) {
        auto refresh = model->refresh();
        service->answer(next() - 1, pageOf(page, true));
        await(std::move(refresh));
    };
    const struct {
        const char* name;
        std::function<void()> change;
        QString shape;
    } cases[] = {
        {"a message in the same run", [&] { refreshWith(base + QList{message(u"b4"_s, 5, binh)}); }, u"DBbBbbb"_s},
        {"a message on the next day", [&] { refreshWith(base + QList{message(u"c1"_s, 24 * 60 + 5, binh)}); },
         u"DBbBbbDb"_s},
        {"an older page in front, on the same day and from the same sender",
         [&] {
             auto older = model->loadOlder();
             service->answer(next() - 1, pageOf({message(u"o1"_s, -2, an), message(u"o2"_s, -1, an)}, true));
             await(std::move(older));
         },
         u"DBbbbBbb"_s},
        {"a removal in the middle of a run", [&] { refreshWith(without(u"b2"_s)); }, u"DBbBb"_s},
        {"the first of a run removed", [&] { refreshWith(without(u"b1"_s)); }, u"DBbBb"_s},
        {"an edit that moves a message to the next run",
         [&] {
             QList<InternalMessage> page = base;
             page[1].senderId = binh;
             refreshWith(page);
         },
         u"DBBbbb"_s},
        {"a message sent here",
         [&] {
             auto sending = model->send(u"Dạ"_s, {});
             service->answer(next() - 1, message(u"s1"_s, 5, u"u-me"_s));
             EXPECT_TRUE(await(std::move(sending)));
         },
         u"DBbBbbB"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        loadWith(base, true);
        ManualClock clock(minute(10));
        InternalMessageRowModel list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        list.setClock(clock);
        list.setZone(QTimeZone::utc());
        list.setChat(model.get());
        ASSERT_EQ(rowShapes(list), u"DBbBbb"_s);
        RowMirror view(&list);

        c.change();
        EXPECT_EQ(rowShapes(list), c.shape);
        EXPECT_EQ(view.rows(), view.read()) << "a row changed without a signal";
        EXPECT_EQ(view.resets(), 0);
    }
}

// A message's day is converted once and kept by id, but a message that comes back with another time (the page's
// copy replacing the loaded one) is labelled by its new day.
TEST_F(InternalRowModel, AMessageMovedToAnotherDayIsLabelledByIt)
{
    loadWith({message(u"a1"_s, 0), message(u"a2"_s, 1)}, true);
    ManualClock clock(minute(10));
    InternalMessageRowModel list;
    list.setClock(clock);
    list.setZone(QTimeZone::utc());
    list.setChat(model.get());
    ASSERT_EQ(rowShapes(list), u"DBb"_s);
    RowMirror view(&list);

    auto refresh = model->refresh();
    service->answer(next() - 1, pageOf({message(u"a1"_s, 0), message(u"a2"_s, 24 * 60)}, true));
    await(std::move(refresh));
    EXPECT_EQ(rowShapes(list), u"DBDb"_s);
    EXPECT_EQ(view.rows(), view.read());
}

// Each row carries its menu and palette as the screen draws them: delete on my own message only, my reaction
// marked, and a message deleted by a refresh loses its menu with a signal.
TEST_F(InternalRowModel, EachRowCarriesItsMenuAndPalette)
{
    InternalMessage mine = message(u"a1"_s, 0, u"u-me"_s);
    InternalMessage theirs = message(u"a2"_s, 1, u"u-an"_s);
    theirs.reactions = QList<InternalMessage::Reaction>{{InternalReaction::palette()[2], {u"u-me"_s}}};
    loadWith({mine, theirs}, true);
    ManualClock clock(minute(10));
    InternalMessageRowModel list;
    list.setClock(clock);
    list.setChat(model.get());
    RowMirror view(&list);
    const auto menuOf = [&](int row) { return list.index(row, 0).data(InternalMessageRowModel::MenuActionsRole).toStringList(); };

    EXPECT_EQ(menuOf(0), (QStringList{u"react"_s, u"reply"_s, u"copy"_s, u"delete"_s}));
    EXPECT_EQ(menuOf(1), (QStringList{u"react"_s, u"reply"_s, u"copy"_s}));
    EXPECT_EQ(list.index(0, 0).data(InternalMessageRowModel::DeleteTitleRole).toString(), u"Xóa tin của bạn"_s);
    const QStringList titles = list.index(1, 0).data(InternalMessageRowModel::PaletteTitlesRole).toStringList();
    EXPECT_EQ(titles[2], InternalReaction::palette()[2] + u"  ✓"_s);
    EXPECT_EQ(titles.filter(u"✓"_s).size(), 1);
    EXPECT_EQ(list.index(0, 0).data(InternalMessageRowModel::PaletteRole).toStringList(),
              QStringList(InternalReaction::palette()));

    mine.deleted = true;
    auto refresh = model->refresh();
    service->answer(next() - 1, pageOf({mine, theirs}, true));
    await(std::move(refresh));
    EXPECT_TRUE(menuOf(0).isEmpty());
    EXPECT_EQ(view.rows(), view.read()) << "the menu changed without a signal";
}

} // namespace
