#include "internalchattestsupport.h"
#include "foundation/clock.h"
#include "internalchat/internalmessagerowmodel.h"
#include "rowmirror.h"

#include <QMap>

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

// Loads `messages` with the users the page names, and lists them in UTC on a fixed clock.
struct ListedRows {
    ListedRows(ChatModelTest& test, const QList<InternalMessage>& messages, QMap<QString, ChatUser> users = {})
    {
        test.answerReadMarks();
        auto load = test.model->load();
        const auto last = [&test](const QString& operation) {
            return test.service->indexOf(operation, test.service->count(operation) - 1);
        };
        test.service->answer(last(u"internalMessages"_s), pageOf(messages, false, std::move(users)));
        test.service->fail(last(u"internalChatDetail"_s), APIError(500, u"Hỏng"_s));
        await(std::move(load));
        list.setClock(clock);
        list.setZone(QTimeZone::utc());
        list.setChat(test.model.get());
    }
    ManualClock clock{minute(10)};
    InternalMessageRowModel list;
};

InternalMessage at(const QString& id, const QDateTime& when, std::optional<QString> sender,
                   const QString& type = u"text"_s)
{
    InternalMessage m = message(id, 0, sender.value_or(QString()), type);
    m.senderId = std::move(sender);
    m.createdAt = when;
    return m;
}

// The internal chat's own rules of its rows (the kit's day and run rules are proved over both chats in the
// kit's tests): a system notice ends a run, senders are told apart by id (an absent one is a sender of its
// own), a group's bubble names its sender at the start of a run, direct chats name nobody.
TEST_F(InternalRowModel, KindsAndNamesOfSenders)
{
    const QDateTime evening(QDate(2026, 12, 16), QTime(23, 59), QTimeZone::utc());
    const QDateTime midnight(QDate(2026, 12, 17), QTime(0, 0), QTimeZone::utc());
    const QString an = u"u-an"_s;
    const QString binh = u"u-binh"_s;
    const struct {
        const char* name;
        QList<InternalMessage> messages;
        bool group;
        QString shape;
    } cases[] = {
        {"the only message has a day label", {at(u"1"_s, evening, an)}, true, u"DB"_s},
        {"one minute apart across midnight",
         {at(u"1"_s, evening, an), at(u"2"_s, midnight, binh)}, true, u"DBDB"_s},
        {"a run goes on across a day label",
         {at(u"1"_s, evening, an), at(u"2"_s, midnight, an), at(u"3"_s, midnight, an)}, true, u"DBDbb"_s},
        {"a system notice ends a run",
         {at(u"1"_s, evening, an), at(u"2"_s, evening, std::nullopt, u"system"_s), at(u"3"_s, evening, an)},
         true, u"DBsB"_s},
        {"two messages without sender are one run",
         {at(u"1"_s, evening, std::nullopt), at(u"2"_s, evening, std::nullopt)}, true, u"DBb"_s},
        {"an absent sender differs from a present one",
         {at(u"1"_s, evening, std::nullopt), at(u"2"_s, evening, an)}, true, u"DBB"_s},
        {"a reminder card and the bubble after it",
         {at(u"1"_s, evening, an), at(u"2"_s, evening, an, u"reminder"_s), at(u"3"_s, evening, an)}, true,
         u"DBrb"_s},
        {"direct chats name nobody",
         {at(u"1"_s, evening, an), at(u"2"_s, evening, std::nullopt, u"system"_s), at(u"3"_s, midnight, binh)},
         false, u"DbsDb"_s},
        {"an older message of the same sender in front takes the name",
         {at(u"2"_s, midnight, an), at(u"3"_s, midnight, an), at(u"4"_s, midnight, an)}, true, u"DBbb"_s},
        {"an older message of another sender in front leaves it",
         {at(u"2"_s, midnight, binh), at(u"3"_s, midnight, an), at(u"4"_s, midnight, an)}, true, u"DBBb"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InternalChatSummary row = chatRow(u"c-1"_s);
        row.type = c.group ? u"group"_s : u"direct"_s;
        make(row);
        ListedRows rows(*this, c.messages);
        EXPECT_EQ(rowShapes(rows.list), c.shape);
    }
}

// A fired reminder's card names its creator as the chat knows them; a reminder without one names nobody.
TEST_F(InternalRowModel, AReminderCardNamesItsCreator)
{
    QList<InternalMessage> messages{message(u"1"_s, 0), message(u"2"_s, 1, u"u-an"_s, u"reminder"_s),
                                    message(u"3"_s, 2, u"u-an"_s, u"reminder"_s)};
    messages[1].reminder = InternalMessage::ReminderInfo{};
    messages[1].reminder->createdBy = u"u-thu"_s;
    messages[2].reminder = InternalMessage::ReminderInfo{};
    ListedRows rows(*this, messages, {{u"u-thu"_s, ChatUser{u"Lê Thu"_s, std::nullopt, std::nullopt}}});
    const auto creator = [&](int row) { return rows.list.index(row).data(InternalMessageRowModel::CreatorRole).toString(); };
    EXPECT_EQ(creator(1), u"Lê Thu"_s);
    EXPECT_EQ(creator(2), u""_s) << "a reminder without its creator";
    EXPECT_EQ(creator(0), u""_s);
}

// Every bubble of a run shows its own time below it, not only the run's last.
TEST_F(InternalRowModel, EveryBubbleShowsItsTime)
{
    ListedRows rows(*this, {message(u"1"_s, 0), message(u"2"_s, 0)});
    const auto data = [&](int row, int role) { return rows.list.index(row).data(role).toString(); };
    const QString clock = data(1, InternalMessageRowModel::TimeTextRole); // the run's last
    ASSERT_FALSE(clock.isEmpty());
    EXPECT_EQ(data(0, InternalMessageRowModel::TimeTextRole), QString()) << "the run goes on";
    EXPECT_EQ(data(0, InternalMessageRowModel::FooterTextRole), clock);
    EXPECT_EQ(data(1, InternalMessageRowModel::FooterTextRole), clock);
    EXPECT_EQ(data(0, InternalMessageRowModel::FooterItemRole), QString());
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
