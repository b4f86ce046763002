#include "chattestsupport.h"
#include "conversations/chatrow.h"
#include "conversations/chatrowmodel.h"
#include "conversations/messagelistmodel.h"
#include "rowmirror.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

const QTimeZone zone = QTimeZone(QByteArrayLiteral("Asia/Ho_Chi_Minh"));

Message at(const QString& id, const QDateTime& when, SenderType sender = SenderType::Agent,
           std::optional<QString> name = std::nullopt)
{
    Message m;
    m.id = id;
    m.senderType = sender;
    m.content = id;
    m.createdAt = when;
    if (name) {
        m.metadata = MessageMetadata{};
        m.metadata->senderName = name;
    }
    return m;
}

const QDateTime noon = QDateTime(QDate(2024, 5, 2), QTime(12, 0), zone);
const QDateTime now = QDateTime(QDate(2024, 5, 2), QTime(18, 0), zone);

// The rows of a chat's messages at a fixed time of day, in the shop's zone.
struct RowsOfMessages {
    RowsOfMessages()
    {
        rows.setClock(clock);
        rows.setZone(zone);
        rows.setSource(&messages);
    }
    ManualClock clock{now};
    MessageListModel messages;
    ChatRowModel rows;
};

// A compact picture of the rows: "D:label" for a separator, "id[fl]" with first/last marks and ":status".
QStringList shape(const QList<ChatRow>& rows)
{
    QStringList out;
    for (const ChatRow& row : rows) {
        if (row.kind == ChatRow::Kind::Day) {
            out.append(u"D:"_s + row.dayLabel);
            continue;
        }
        QString text = row.id + u'[' + (row.first ? u"f"_s : u""_s) + (row.last ? u"l"_s : u""_s) + u']';
        if (row.status)
            text += u':' + *row.status;
        out.append(text);
    }
    return out;
}

struct RowsCase {
    const char* name;
    std::function<QList<Message>()> messages;
    QStringList expected;
};

TEST(ChatRows, Table)
{
    const auto sent = [](Message m, std::optional<MessageStatus> status) {
        m.status = status;
        return m;
    };
    const RowsCase cases[] = {
        {"none", [] { return QList<Message>{}; }, {}},
        {"one", [] { return QList<Message>{at(u"a"_s, noon, SenderType::Contact)}; }, {u"D:Hôm nay"_s, u"a[fl]"_s}},
        {"299 s apart: one run",
         [] { return QList<Message>{at(u"a"_s, noon), at(u"b"_s, noon.addSecs(299))}; },
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s}},
        {"300 s apart: two runs",
         [] { return QList<Message>{at(u"a"_s, noon), at(u"b"_s, noon.addSecs(300))}; },
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s}},
        {"a minute across midnight",
         [] {
             const QDateTime late(QDate(2024, 5, 1), QTime(23, 59, 30), zone);
             return QList<Message>{at(u"a"_s, late, SenderType::Contact), at(u"b"_s, late.addSecs(60), SenderType::Contact)};
         },
         {u"D:Hôm qua"_s, u"a[fl]"_s, u"D:Hôm nay"_s, u"b[fl]"_s}},
        {"alternating sides",
         [] {
             return QList<Message>{at(u"a"_s, noon, SenderType::Contact), at(u"b"_s, noon.addSecs(10)),
                                   at(u"c"_s, noon.addSecs(20), SenderType::Contact)};
         },
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s, u"c[fl]"_s}},
        {"no metadata and no name join; a named sender does not",
         [] {
             Message b = at(u"b"_s, noon.addSecs(10));
             b.metadata = MessageMetadata{};
             return QList<Message>{at(u"a"_s, noon), b, at(u"c"_s, noon.addSecs(20), SenderType::Agent, u"Lan"_s),
                                   at(u"d"_s, noon.addSecs(30), SenderType::Agent, u"Minh"_s)};
         },
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s, u"c[fl]"_s, u"d[fl]"_s}},
        {"status passes over a pending newest message",
         [sent] {
             Message pending = at(u"p"_s, noon.addSecs(20));
             pending.isPending = true;
             return QList<Message>{sent(at(u"a"_s, noon), MessageStatus::Read), pending};
         },
         {u"D:Hôm nay"_s, u"a[f]:Đã xem"_s, u"p[l]"_s}},
        {"status passes over a failed one and a newer customer message",
         [sent] {
             return QList<Message>{sent(at(u"a"_s, noon), MessageStatus::Delivered),
                                   sent(at(u"x"_s, noon.addSecs(10)), MessageStatus::Failed),
                                   at(u"c"_s, noon.addSecs(20), SenderType::Contact)};
         },
         {u"D:Hôm nay"_s, u"a[f]:Đã nhận"_s, u"x[l]"_s, u"c[fl]"_s}},
        {"no status when only customers wrote",
         [] { return QList<Message>{at(u"a"_s, noon, SenderType::Contact), at(u"b"_s, noon.addSecs(5), SenderType::Contact)}; },
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s}},
        {"the target without a status shows none",
         [sent] { return QList<Message>{sent(at(u"a"_s, noon), MessageStatus::Sent), at(u"b"_s, noon.addSecs(400))}; },
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(chatRows(c.messages(), now, zone)), c.expected);
    }
}

TEST(ChatRows, SeparatorIdsDifferFromMessageIdsAndLabelOlderDays)
{
    const QDateTime older(QDate(2024, 3, 5), QTime(9, 0), zone);
    const QList<ChatRow> rows = chatRows({at(u"m1"_s, older), at(u"m2"_s, noon)}, now, zone);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id, u"day-m1"_s);
    EXPECT_EQ(rows[0].dayLabel, u"5/03/2024"_s);
    EXPECT_EQ(rows[1].id, u"m1"_s);
    EXPECT_EQ(rows[2].id, u"day-m2"_s);
}

// The row model follows the messages row by row: an appended message inserts its row and changes only the
// neighbour whose run flag moves and the row that gives up the status text.
TEST(ChatRowModel, AppendInsertsAndChangesOnlyTheAffectedRows)
{
    ManualClock clock(now);
    MessageListModel messages;
    ChatRowModel rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.setClock(clock);
    rows.setZone(zone);
    rows.setSource(&messages);

    QList<Message> list;
    for (int i = 0; i < 6; ++i) {
        Message m = at(u"m%1"_s.arg(i), noon.addSecs(i * 60), i % 2 ? SenderType::Agent : SenderType::Contact);
        m.status = MessageStatus::Read;
        list.append(m);
    }
    list[4].senderType = SenderType::Agent; // m4 and m5 join a run
    messages.setRows(list);
    ASSERT_EQ(rows.rowCount(), 7);

    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    Message next = at(u"m6"_s, noon.addSecs(6 * 60));
    next.status = MessageStatus::Sent;
    list.append(next);
    messages.setRows(list);

    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 7);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(resets.size(), 0);
    // m5 no longer closes its run and gives the status to m6: one change of that row only.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 6);
    EXPECT_EQ(rows.index(7).data(ChatRowModel::StatusTextRole).toString(), u"Đã gửi"_s);
    EXPECT_EQ(rows.index(6).data(ChatRowModel::StatusTextRole).toString(), QString());
    EXPECT_FALSE(rows.index(6).data(ChatRowModel::LastRole).toBool());
}

TEST(ChatRowModel, SenderNamesOnlyInGroupsAboveContactRuns)
{
    RowsOfMessages chat;
    MessageListModel& messages = chat.messages;
    ChatRowModel& rows = chat.rows;
    messages.setRows({at(u"a"_s, noon, SenderType::Contact, u"Hoa"_s), at(u"b"_s, noon.addSecs(5), SenderType::Contact, u"Hoa"_s),
                      at(u"c"_s, noon.addSecs(9), SenderType::Agent, u"Lan"_s)});
    const auto shows = [&](int row) { return rows.index(row).data(ChatRowModel::ShowsSenderNameRole).toBool(); };
    EXPECT_FALSE(shows(1));
    rows.setGroup(true);
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(shows(2)); // not the first of its run
    EXPECT_FALSE(shows(3)); // the shop's side
}

// Each message row carries its menu; a change of the member's right to reply reaches every row's menu, and a
// day row has none.
TEST(ChatRowModel, TheMenuFollowsTheRightToReply)
{
    RowsOfMessages chat;
    MessageListModel& messages = chat.messages;
    ChatRowModel& rows = chat.rows;
    Message pending = at(u"b"_s, noon.addSecs(5));
    pending.isPending = true;
    messages.setRows({at(u"a"_s, noon, SenderType::Contact), pending});
    RowMirror view(&rows);
    const auto menuOf = [&](int row) { return rows.index(row).data(ChatRowModel::MenuActionsRole).toStringList(); };

    EXPECT_TRUE(menuOf(0).isEmpty()) << "the day";
    EXPECT_EQ(menuOf(1), (QStringList{u"copy"_s, u"delete"_s}));
    EXPECT_EQ(menuOf(2), QStringList{u"copy"_s});
    rows.setCanReply(true);
    EXPECT_EQ(view.rows(), view.read()) << "a menu changed without a signal";
    EXPECT_EQ(menuOf(1), (QStringList{u"reply"_s, u"react"_s, u"copy"_s, u"delete"_s}));
    EXPECT_EQ(menuOf(2), QStringList{u"copy"_s}) << "a message on its way has no stored id to act on";
    EXPECT_EQ(rows.index(1).data(ChatRowModel::DeleteTitleRole).toString(), u"Xóa (chỉ phía bạn)"_s);
    EXPECT_EQ(rows.index(1).data(ChatRowModel::PaletteTitlesRole).toStringList(),
              rows.index(1).data(ChatRowModel::PaletteRole).toStringList());
}

// The row model rebuilds only the rows around each change; whatever the messages go through, its rows must stay
// exactly what a rebuild from scratch makes. Random edits of every kind (a seeded generator, so a failure
// repeats) cover the places a change can hit: the top, the end, a day's first message, a run's middle.
TEST(ChatRowModel, RowsFollowEveryKindOfChangeAsARebuildMakesThem)
{
    ManualClock clock(now);
    MessageListModel messages;
    ChatRowModel rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    rows.setClock(clock);
    rows.setZone(zone);
    rows.setSource(&messages);

    QRandomGenerator random(51);
    int serial = 0;
    // Minutes apart, sometimes hours (a new run or a new day), from either side, some with a sender name.
    const auto make = [&](const QDateTime& when) {
        Message m = at(u"m%1"_s.arg(serial++), when, random.bounded(2) ? SenderType::Agent : SenderType::Contact,
                       random.bounded(4) == 0 ? std::optional<QString>(u"Lan"_s) : std::nullopt);
        m.status = random.bounded(3) == 0 ? MessageStatus::Read : MessageStatus::Delivered;
        return m;
    };
    const auto step = [&] { return qint64(random.bounded(2) ? 60 : 60 * 60 * random.bounded(1, 30)); };
    QList<Message> list;
    QDateTime time = noon.addDays(-6);
    for (int i = 0; i < 40; ++i) {
        list.append(make(time));
        time = time.addSecs(step());
    }
    messages.setRows(list);
    ASSERT_EQ(rows.rows(), chatRows(messages.rows(), now, zone));
    RowMirror view(&rows);

    const char* const kinds[] = {"append",       "append a pending one", "prepend an older page",
                                 "remove one",   "remove a few",         "change the status of one",
                                 "change a side", "swap two",            "fail the newest outgoing"};
    for (int round = 0; round < 300; ++round) {
        const int kind = random.bounded(int(std::size(kinds)));
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << kinds[kind]);
        switch (kind) {
        case 0:
            list.append(make(time));
            time = time.addSecs(step());
            break;
        case 1: {
            Message pending = make(time);
            pending.isPending = true;
            list.append(pending);
            break;
        }
        case 2: {
            QDateTime older = list.isEmpty() ? noon : list.first().createdAt;
            QList<Message> page;
            for (int i = 0; i < 5; ++i)
                page.prepend(make(older = older.addSecs(-step())));
            list = page + list;
            break;
        }
        case 3:
            if (!list.isEmpty())
                list.removeAt(random.bounded(int(list.size())));
            break;
        case 4:
            if (list.size() > 4)
                list.remove(random.bounded(int(list.size()) - 3), 3);
            break;
        case 5:
            if (!list.isEmpty())
                list[random.bounded(int(list.size()))].status = MessageStatus::Sent;
            break;
        case 6:
            if (!list.isEmpty()) {
                Message& m = list[random.bounded(int(list.size()))];
                m.senderType = m.isFromAgent() ? SenderType::Contact : SenderType::Agent;
            }
            break;
        case 7:
            if (list.size() > 1)
                list.swapItemsAt(random.bounded(int(list.size())), random.bounded(int(list.size())));
            break;
        case 8:
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->isFromAgent() && it->status != MessageStatus::Failed) {
                    it->status = MessageStatus::Failed;
                    break;
                }
            }
            break;
        }
        messages.setRows(list);
        ASSERT_EQ(rows.rows(), chatRows(messages.rows(), now, zone));
        ASSERT_EQ(view.rows(), view.read()) << "a row changed without a signal";
    }
    EXPECT_EQ(resets.size(), 0);
}

// The rows next to a change are changed with it (a day separator, the run flags, the status text), and a view
// hears of each: what it holds after the signals is what the model answers, row by row and role by role.
TEST(ChatRowModel, TheRowsAroundAChangeAreSignalledWithIt)
{
    const auto base = [] {
        QList<Message> list{at(u"a1"_s, noon.addSecs(-3600), SenderType::Contact),
                            at(u"a2"_s, noon.addSecs(-3360), SenderType::Contact),
                            at(u"a3"_s, noon.addSecs(-3120), SenderType::Contact),
                            at(u"b1"_s, noon), at(u"b2"_s, noon.addSecs(60))};
        list[3].status = MessageStatus::Read;
        list[4].status = MessageStatus::Delivered;
        return list;
    };
    const struct {
        const char* name;
        std::function<void(QList<Message>&)> change;
        QStringList expected;
    } cases[] = {
        {"an append in the same day and run",
         [](QList<Message>& list) {
             list.append(at(u"b3"_s, noon.addSecs(120)));
             list.last().status = MessageStatus::Sent;
         },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[]"_s, u"b3[l]:Đã gửi"_s}},
        {"an append on a new day",
         [](QList<Message>& list) {
             list.append(at(u"b3"_s, noon.addDays(1).addSecs(-3 * 3600)));
             list.last().status = MessageStatus::Sent;
         },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s, u"D:3/05/2024"_s,
          u"b3[fl]:Đã gửi"_s}},
        {"an older page in front, on the same day and in the same run",
         [](QList<Message>& list) {
             list = QList<Message>{at(u"o1"_s, noon.addSecs(-3720), SenderType::Contact),
                                   at(u"o2"_s, noon.addSecs(-3660), SenderType::Contact)}
                    + list;
         },
         {u"D:Hôm nay"_s, u"o1[f]"_s, u"o2[]"_s, u"a1[]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s}},
        {"an older page in front, on the day before",
         [](QList<Message>& list) { list.prepend(at(u"o1"_s, noon.addDays(-1), SenderType::Contact)); },
         {u"D:Hôm qua"_s, u"o1[fl]"_s, u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s,
          u"b2[l]:Đã nhận"_s}},
        {"a removal in the middle of a run leaves a gap",
         [](QList<Message>& list) { list.removeAt(1); },
         {u"D:Hôm nay"_s, u"a1[fl]"_s, u"a3[fl]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s}},
        {"the first message removed moves the day separator",
         [](QList<Message>& list) { list.removeFirst(); },
         {u"D:Hôm nay"_s, u"a2[f]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s}},
        {"an edit of the side splits a run",
         [](QList<Message>& list) { list[1].senderType = SenderType::Agent; },
         {u"D:Hôm nay"_s, u"a1[fl]"_s, u"a2[fl]"_s, u"a3[fl]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s}},
        {"the newest outgoing fails: the status text moves back",
         [](QList<Message>& list) { list[4].status = MessageStatus::Failed; },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]:Đã xem"_s, u"b2[l]"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock(now);
        MessageListModel messages;
        ChatRowModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        rows.setClock(clock);
        rows.setZone(zone);
        rows.setSource(&messages);
        QList<Message> list = base();
        messages.setRows(list);
        RowMirror view(&rows);

        c.change(list);
        messages.setRows(list);
        EXPECT_EQ(shape(rows.rows()), c.expected);
        EXPECT_EQ(rows.rows(), chatRows(messages.rows(), now, zone));
        EXPECT_EQ(view.rows(), view.read()) << "a row changed without a signal";
        EXPECT_EQ(view.resets(), 0);
    }
}

// A change at the end of a long chat signals only the rows at its end.
TEST(ChatRowModel, ANewMessageInALongChatTouchesOnlyTheEnd)
{
    RowsOfMessages chat;
    MessageListModel& messages = chat.messages;
    ChatRowModel& rows = chat.rows;
    QList<Message> list;
    for (int i = 0; i < 2000; ++i)
        list.append(at(u"m%1"_s.arg(i), noon.addSecs(qint64(i - 2000) * 400), SenderType::Contact));
    messages.setRows(list);
    const int before = rows.rowCount();

    int lowest = before;
    const auto note = [&](int row) { lowest = std::min(lowest, row); };
    QObject::connect(&rows, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex&) { note(top.row()); });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) { note(first); });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int) { note(first); });
    list.append(at(u"new"_s, noon.addSecs(30), SenderType::Contact));
    list[1999].senderType = SenderType::Agent;
    messages.setRows(list);
    EXPECT_GE(lowest, before - 3);
    EXPECT_EQ(rows.rows(), chatRows(messages.rows(), now, zone));
}

} // namespace

