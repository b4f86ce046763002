#include "chattestsupport.h"
#include "chatrowshape.h"
#include "conversations/customerrows.h"
#include "rowmirror.h"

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
    CustomerRowModel rows;
};

// The customer chat's own rules of runs and of the delivery text (the kit's day and run rules are proved over
// both chats in the kit's tests).
TEST(CustomerRows, RunsOfNamesAndTheDeliveryText)
{
    const auto sent = [](Message m, std::optional<MessageStatus> status) {
        m.status = status;
        return m;
    };
    Message pending = at(u"p"_s, noon.addSecs(20));
    pending.isPending = true;
    Message bare = at(u"b"_s, noon.addSecs(10));
    bare.metadata = MessageMetadata{};
    const struct {
        const char* name;
        QList<Message> messages;
        QStringList expected;
    } cases[] = {
        {"no metadata and no name join; a named sender does not",
         {at(u"a"_s, noon), bare, at(u"c"_s, noon.addSecs(20), SenderType::Agent, u"Lan"_s),
          at(u"d"_s, noon.addSecs(30), SenderType::Agent, u"Minh"_s)},
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s, u"c[fl]"_s, u"d[fl]"_s}},
        {"status passes over a pending newest message",
         {sent(at(u"a"_s, noon), MessageStatus::Read), pending},
         {u"D:Hôm nay"_s, u"a[f]:Đã xem"_s, u"p[l]"_s}},
        {"status passes over a failed one and a newer customer message",
         {sent(at(u"a"_s, noon), MessageStatus::Delivered), sent(at(u"x"_s, noon.addSecs(10)), MessageStatus::Failed),
          at(u"c"_s, noon.addSecs(20), SenderType::Contact)},
         {u"D:Hôm nay"_s, u"a[f]:Đã nhận"_s, u"x[l]"_s, u"c[fl]"_s}},
        {"no status when only customers wrote",
         {at(u"a"_s, noon, SenderType::Contact), at(u"b"_s, noon.addSecs(5), SenderType::Contact)},
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s}},
        {"the target without a status shows none",
         {sent(at(u"a"_s, noon), MessageStatus::Sent), at(u"b"_s, noon.addSecs(400))},
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowsOfMessages chat;
        chat.messages.setRows(c.messages);
        EXPECT_EQ(shape(chat.rows), c.expected);
    }
}

// What stands below each bubble: the run's last time and the delivery text, drawn as one text, beside the
// spinner of a message on its way; a failed message's retry instead.
TEST(CustomerRows, TheFooterUnderEachBubble)
{
    const auto sent = [](Message m, std::optional<MessageStatus> status) {
        m.status = status;
        return m;
    };
    Message pending = at(u"p"_s, noon.addSecs(20));
    pending.isPending = true;
    const struct {
        const char* name;
        QList<Message> messages;
        QStringList expected; // text|item per message row
    } cases[] = {
        {"the status above a pending newest message, its time beside the spinner",
         {sent(at(u"a"_s, noon), MessageStatus::Read), pending},
         {u"· Đã xem|"_s, u"12:00|pending"_s}},
        {"a failed message offers the retry alone; the status stays on the one before",
         {sent(at(u"a"_s, noon), MessageStatus::Delivered), sent(at(u"x"_s, noon.addSecs(10)), MessageStatus::Failed),
          at(u"c"_s, noon.addSecs(20), SenderType::Contact)},
         {u"· Đã nhận|"_s, u"|retry"_s, u"12:00|"_s}},
        {"the time only on a run's last",
         {at(u"a"_s, noon, SenderType::Contact), at(u"b"_s, noon.addSecs(5), SenderType::Contact)},
         {u"|"_s, u"12:00|"_s}},
        {"the time and the status on one line",
         {sent(at(u"a"_s, noon.addSecs(3600)), MessageStatus::Read)},
         {u"13:00 · Đã xem|"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowsOfMessages chat;
        chat.messages.setRows(c.messages);
        QStringList footers;
        for (int row = 0; row < chat.rows.rowCount(); ++row) {
            const QModelIndex index = chat.rows.index(row);
            if (index.data(ChatRowModel::KindRole).toString() != u"day"_s)
                footers.append(index.data(ChatRowModel::FooterTextRole).toString() + u'|'
                               + index.data(ChatRowModel::FooterItemRole).toString());
        }
        EXPECT_EQ(footers, c.expected);
    }
}

// The row model follows the messages row by row: an appended message inserts its row and changes only the
// neighbour whose run flag moves and the row that gives up the status text.
TEST(ChatRowModel, AppendInsertsAndChangesOnlyTheAffectedRows)
{
    ManualClock clock(now);
    MessageListModel messages;
    CustomerRowModel rows;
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
    CustomerRowModel& rows = chat.rows;
    messages.setRows({at(u"a"_s, noon, SenderType::Contact, u"Hoa"_s), at(u"b"_s, noon.addSecs(5), SenderType::Contact, u"Hoa"_s),
                      at(u"c"_s, noon.addSecs(9), SenderType::Agent, u"Lan"_s)});
    const auto shows = [&](int row) { return rows.index(row).data(CustomerRowModel::ShowsSenderNameRole).toBool(); };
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
    CustomerRowModel& rows = chat.rows;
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

// The newest outgoing message failing gives the delivery text back to the one before it, and a view hears of
// both rows.
TEST(ChatRowModel, AFailureMovesTheStatusBackWithASignal)
{
    RowsOfMessages chat;
    QList<Message> list{at(u"a"_s, noon.addSecs(-600), SenderType::Contact), at(u"b1"_s, noon), at(u"b2"_s, noon.addSecs(60))};
    list[1].status = MessageStatus::Read;
    list[2].status = MessageStatus::Delivered;
    chat.messages.setRows(list);
    RowMirror view(&chat.rows);
    ASSERT_EQ(shape(chat.rows), (QStringList{u"D:Hôm nay"_s, u"a[fl]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s}));

    list[2].status = MessageStatus::Failed;
    chat.messages.setRows(list);
    EXPECT_EQ(shape(chat.rows), (QStringList{u"D:Hôm nay"_s, u"a[fl]"_s, u"b1[f]:Đã xem"_s, u"b2[l]"_s}));
    EXPECT_EQ(view.rows(), view.read()) << "a row changed without a signal";
    EXPECT_EQ(view.resets(), 0);
}

} // namespace

