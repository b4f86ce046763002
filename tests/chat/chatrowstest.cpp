// The kit's rows over both chats: day labels, runs and the rows that follow each change of the messages
// without a reset. The customer chat lists its days as rows of their own, the internal chat puts a day's label
// on its first message; the pictures below read the same either way.

#include "chatrowshape.h"
#include "conversations/customerrows.h"
#include "foundation/clock.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalmessagerowmodel.h"
#include "rowmirror.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Drives both chats' row models with the same messages and compares their rows with expected
// pictures, with a model built from scratch and with what a view gathered from signals. A test
// writes its messages as Spec values; each harness turns them into its chat's own type and hands
// over the whole list again at every show, so the difference has to be worked out behind that
// call. The clock stands at 18:00 on 2 May 2024 in this zone, which fixes what the labels call
// today. Mirrors and signal counters are attached after the first show, so they hear of later
// changes alone.
const QTimeZone shopZone = QTimeZone(QByteArrayLiteral("Asia/Ho_Chi_Minh"));
const QDateTime noon = QDateTime(QDate(2024, 5, 2), QTime(12, 0), shopZone);
const QDateTime evening = QDateTime(QDate(2024, 5, 2), QTime(18, 0), shopZone);

// A message as both chats can hold it. `sender` "me" is the member's own side, "" no sender; `system` is an
// internal notice, `pending`/`failed`/`read` the customer chat's delivery (each chat ignores what it lacks).
struct Spec {
    // The id also becomes the message's content, so two specs that differ in id differ in text as
    // well.
    QString id;
    QDateTime at;
    QString sender;
    bool system = false;
    bool pending = false;
    bool failed = false;
    bool read = false;
};

Message customerMessage(const Spec& s)
{
    Message m;
    m.id = s.id;
    m.content = s.id;
    m.createdAt = s.at;
    // An empty sender counts as the contact's side too, but gets no metadata below, so it is a
    // contact without a name.
    m.senderType = s.sender == u"me" ? SenderType::Agent : SenderType::Contact;
    if (s.sender != u"me" && !s.sender.isEmpty()) {
        m.metadata = MessageMetadata{};
        m.metadata->senderName = s.sender;
    }
    m.isPending = s.pending;
    // Failed wins over read, so marking a failed message read changes nothing here. A pending
    // message keeps Delivered unless one of the two flags is set; only isPending tells it apart.
    m.status = s.failed ? MessageStatus::Failed : s.read ? MessageStatus::Read : MessageStatus::Delivered;
    return m;
}

InternalMessage internalMessage(const Spec& s)
{
    InternalMessage m;
    m.id = s.id;
    m.content = s.id;
    m.createdAt = s.at;
    m.type = s.system ? u"system"_s : u"text"_s;
    // A sender "me" becomes "u-me", the member id InternalRows gives its chat, and that match is
    // what makes a message the member's own. With no sender the field keeps its default.
    if (!s.sender.isEmpty())
        m.senderId = u"u-"_s + s.sender;
    return m;
}

// One chat's messages and its row model, on a fixed clock in the shop's zone.
class RowsUnderTest {
public:
    // The tests own a harness through a pointer to this base, so the destructor must be virtual
    // for the chat's own models to be destroyed.
    virtual ~RowsUnderTest() = default;
    virtual ChatRowModel& rows() = 0;
    // Replaces all messages with the given list; a test that wants one change passes the earlier
    // list with that change made.
    virtual void show(const QList<Spec>& messages) = 0;
    // Another model over the messages shown now, made from scratch.
    virtual std::unique_ptr<ChatRowModel> fresh() = 0;

protected:
    // Called before the messages are attached, so the fixed day and zone are already in place when
    // the model first sees them.
    template <class Model> static void setUp(Model& model, Clock& clock)
    {
        model.setClock(clock);
        model.setZone(shopZone);
    }
    // Being in the base, the clock is built before the derived class's models and destroyed after
    // them, so it is there for as long as they are.
    ManualClock clock{evening};
};

class CustomerRows final : public RowsUnderTest {
public:
    CustomerRows() { make(model); }
    ChatRowModel& rows() override { return model; }
    void show(const QList<Spec>& specs) override
    {
        QList<Message> list;
        for (const Spec& s : specs)
            list.append(customerMessage(s));
        messages.setRows(list);
    }
    // The new model is attached to the same message list as the one under test, so it must be
    // dropped before this harness. The tests use it within a single expression.
    std::unique_ptr<ChatRowModel> fresh() override
    {
        auto made = std::make_unique<CustomerRowModel>();
        make(*made);
        return made;
    }

private:
    void make(CustomerRowModel& m)
    {
        setUp(m, clock);
        m.setSource(&messages);
    }
    // Declared before the row model, so it is destroyed after the model that was given its
    // address.
    MessageListModel messages;
    CustomerRowModel model;
};

class InternalRows final : public RowsUnderTest {
public:
    InternalRows() { make(model); }
    ChatRowModel& rows() override { return model; }
    void show(const QList<Spec>& specs) override
    {
        QList<InternalMessage> list;
        for (const Spec& s : specs)
            list.append(internalMessage(s));
        // Messages go straight into the chat's message model; nothing here loads or sends through
        // the chat itself.
        chat.messageModel()->setRows(list);
    }
    std::unique_ptr<ChatRowModel> fresh() override
    {
        auto made = std::make_unique<InternalMessageRowModel>();
        make(*made);
        return made;
    }

private:
    void make(InternalMessageRowModel& m)
    {
        setUp(m, clock);
        m.setChat(&chat);
    }
    static InternalChatSummary group()
    {
        InternalChatSummary summary;
        summary.id = u"c1"_s;
        summary.type = u"group"_s;
        return summary;
    }
    // The last argument has to equal what internalMessage makes of the sender "me". If the two
    // drift apart, the member's messages count as someone else's. The chat also stands before the
    // row model that points at it, so it is destroyed later.
    InternalChatViewModel chat{group(), nullptr, u"u-me"_s};
    InternalMessageRowModel model;
};

enum class Chat { Customer, Internal };

// Each call makes a new harness, so no case sees rows, signals or a highlight left by another.
std::unique_ptr<RowsUnderTest> rowsOf(Chat chat)
{
    if (chat == Chat::Customer)
        return std::make_unique<CustomerRows>();
    return std::make_unique<InternalRows>();
}

const char* nameOf(Chat chat)
{
    return chat == Chat::Customer ? "customer chat" : "internal chat";
}

// The sender defaults to a named contact and the flags stay false, so a customer message from "me"
// made here has the status Delivered, which the pictures show as "Đã nhận".
Spec at(const QString& id, const QDateTime& when, const QString& sender = u"Hoa"_s)
{
    Spec spec;
    spec.id = id;
    spec.at = when;
    spec.sender = sender;
    return spec;
}

// What each chat makes of the same messages; `internal` empty when it is the customer chat's picture.
struct RowsCase {
    const char* name;
    QList<Spec> messages;
    QStringList customer;
    QStringList internal;
};

// Each case starts from an empty model and shows its messages once, so this covers building the
// rows; the later tests cover changing them.
TEST(ChatRows, DayLabelsAndRunsInBothChats)
{
    const QDateTime late(QDate(2024, 5, 1), QTime(23, 59, 30), shopZone);
    const QDateTime march(QDate(2024, 3, 5), QTime(9, 0), shopZone);
    // In a picture "D:" starts a day label, and the brackets hold f for the first message of a run
    // and l for the last: a[fl] stands alone, b[] is in the middle. The customer chat adds the
    // delivery text after its newest outgoing message only. Its runs break at 300 s and at
    // midnight, while an internal run goes on across both until the sender changes.
    const RowsCase cases[] = {
        {"none", {}, {}, {}},
        {"one", {at(u"a"_s, noon)}, {u"D:Hôm nay"_s, u"a[fl]"_s}, {}},
        {"299 s apart: one run", {at(u"a"_s, noon), at(u"b"_s, noon.addSecs(299))},
         {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s}, {}},
        {"300 s apart: the customer chat's run ends, the internal one goes on",
         {at(u"a"_s, noon), at(u"b"_s, noon.addSecs(300))},
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s}, {u"D:Hôm nay"_s, u"a[f]"_s, u"b[l]"_s}},
        {"a minute across midnight: a day label each; only the internal run goes on across it",
         {at(u"a"_s, late), at(u"b"_s, late.addSecs(60))},
         {u"D:Hôm qua"_s, u"a[fl]"_s, u"D:Hôm nay"_s, u"b[fl]"_s},
         {u"D:Hôm qua"_s, u"a[f]"_s, u"D:Hôm nay"_s, u"b[l]"_s}},
        {"alternating senders", {at(u"a"_s, noon), at(u"b"_s, noon.addSecs(10), u"me"_s), at(u"c"_s, noon.addSecs(20))},
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]:Đã nhận"_s, u"c[fl]"_s}, {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s, u"c[fl]"_s}},
        {"another named sender of the same side", {at(u"a"_s, noon), at(u"b"_s, noon.addSecs(10), u"Minh"_s)},
         {u"D:Hôm nay"_s, u"a[fl]"_s, u"b[fl]"_s}, {}},
        {"an older day is labelled by its date", {at(u"m1"_s, march), at(u"m2"_s, noon, u"me"_s)},
         {u"D:5/03/2024"_s, u"m1[fl]"_s, u"D:Hôm nay"_s, u"m2[fl]:Đã nhận"_s},
         {u"D:5/03/2024"_s, u"m1[fl]"_s, u"D:Hôm nay"_s, u"m2[fl]"_s}},
    };
    for (Chat chat : {Chat::Customer, Chat::Internal}) {
        for (const RowsCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << nameOf(chat) << ": " << c.name);
            auto rows = rowsOf(chat);
            rows->show(c.messages);
            // An empty internal picture falls back to the customer's, so a case cannot expect an
            // empty internal chat beside a filled customer one.
            EXPECT_EQ(shape(rows->rows()),
                      chat == Chat::Internal && !c.internal.isEmpty() ? c.internal : c.customer);
        }
    }
}

// A day row has an id of its own (the list keys its rows by id), and a message is found by its row.
TEST(ChatRows, DayRowsAreKeyedApartAndMessagesAreFoundByRow)
{
    const QDateTime march(QDate(2024, 3, 5), QTime(9, 0), shopZone);
    CustomerRows customer;
    customer.show({at(u"m1"_s, march), at(u"m2"_s, noon)});
    EXPECT_EQ(customer.rows().index(0).data(ChatRowModel::RowIdRole).toString(), u"day-m1"_s);
    EXPECT_EQ(customer.rows().index(1).data(ChatRowModel::RowIdRole).toString(), u"m1"_s);
    // The customer rows are day, m1, day, m2, which puts m2 at 3. The internal chat has no day
    // rows, so the same message is at 1 below, and an unknown id gives -1.
    EXPECT_EQ(customer.rows().indexOf(u"m2"_s), 3);
    InternalRows internal;
    internal.show({at(u"m1"_s, march), at(u"m2"_s, noon)});
    EXPECT_EQ(internal.rows().indexOf(u"m2"_s), 1);
    EXPECT_EQ(internal.rows().indexOf(u"gone"_s), -1);
}

// The rows next to a change are changed with it (a day label, the run marks) and a view hears of each: what it
// holds after the signals is what the model answers, row by row and role by role, never after a reset.
TEST(ChatRows, TheRowsAroundAChangeAreSignalledWithIt)
{
    // The a messages are at 11:00, 11:04 and 11:08, the b messages at 12:00 and 12:01. Steps of
    // 240 s keep the a run whole in the customer chat, but without a2 the gap from a1 to a3 is 480
    // s, past its limit of 300 s. The internal chat keeps that run.
    const QList<Spec> base{at(u"a1"_s, noon.addSecs(-3600)), at(u"a2"_s, noon.addSecs(-3360)),
                           at(u"a3"_s, noon.addSecs(-3120)), at(u"b1"_s, noon, u"me"_s),
                           at(u"b2"_s, noon.addSecs(60), u"me"_s)};
    const struct {
        const char* name;
        std::function<void(QList<Spec>&)> change;
        QStringList customer;
        QStringList internal;
    } cases[] = {
        {"an append in the same day and run", [](QList<Spec>& list) { list.append(at(u"b3"_s, noon.addSecs(120), u"me"_s)); },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[]"_s, u"b3[l]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[]"_s, u"b3[l]"_s}},
        {"an append on a new day",
         [](QList<Spec>& list) { list.append(at(u"b3"_s, noon.addDays(1).addSecs(-3 * 3600), u"me"_s)); },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s, u"D:3/05/2024"_s,
          u"b3[fl]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[]"_s, u"D:3/05/2024"_s, u"b3[l]"_s}},
        {"an older page in front, on the same day and from the same sender",
         [](QList<Spec>& list) { list = QList{at(u"o1"_s, noon.addSecs(-3720)), at(u"o2"_s, noon.addSecs(-3660))} + list; },
         {u"D:Hôm nay"_s, u"o1[f]"_s, u"o2[]"_s, u"a1[]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"o1[f]"_s, u"o2[]"_s, u"a1[]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s}},
        {"an older page in front, on the day before",
         [](QList<Spec>& list) { list.prepend(at(u"o1"_s, noon.addDays(-1), u"Minh"_s)); },
         {u"D:Hôm qua"_s, u"o1[fl]"_s, u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s,
          u"b2[l]:Đã nhận"_s},
         {u"D:Hôm qua"_s, u"o1[fl]"_s, u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s}},
        {"a removal in the middle of a run leaves a gap only in the customer chat",
         [](QList<Spec>& list) { list.removeAt(1); },
         {u"D:Hôm nay"_s, u"a1[fl]"_s, u"a3[fl]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s}},
        {"the first message removed moves the day label", [](QList<Spec>& list) { list.removeFirst(); },
         {u"D:Hôm nay"_s, u"a2[f]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a2[f]"_s, u"a3[l]"_s, u"b1[f]"_s, u"b2[l]"_s}},
        {"an edit of the sender splits a run", [](QList<Spec>& list) { list[1].sender = u"me"_s; },
         {u"D:Hôm nay"_s, u"a1[fl]"_s, u"a2[fl]"_s, u"a3[fl]"_s, u"b1[f]"_s, u"b2[l]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a1[fl]"_s, u"a2[fl]"_s, u"a3[fl]"_s, u"b1[f]"_s, u"b2[l]"_s}},
        {"a message that comes back with another day is labelled by it",
         [](QList<Spec>& list) { list[4].at = noon.addDays(1); },
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[fl]"_s, u"D:3/05/2024"_s, u"b2[fl]:Đã nhận"_s},
         {u"D:Hôm nay"_s, u"a1[f]"_s, u"a2[]"_s, u"a3[l]"_s, u"b1[f]"_s, u"D:3/05/2024"_s, u"b2[l]"_s}},
    };
    for (Chat chat : {Chat::Customer, Chat::Internal}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << nameOf(chat) << ": " << c.name);
            auto rows = rowsOf(chat);
            // Attached while the model is still empty, so the first fill is checked against Qt's
            // model rules as well. Fatal mode stops the program at the first broken rule.
            QAbstractItemModelTester tester(&rows->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            QList<Spec> list = base;
            rows->show(list);
            // Copies the rows as they are now and from here on follows the signals, so the first
            // fill counts neither as a change nor as a reset.
            RowMirror view(&rows->rows());

            c.change(list);
            rows->show(list);
            // Unlike the cases of the first test, these have no fallback: both pictures must be
            // written out.
            EXPECT_EQ(shape(rows->rows()), chat == Chat::Customer ? c.customer : c.internal);
            // The picture leaves out most roles, so the complete rows are compared with those of a
            // new model too.
            EXPECT_EQ(rows->rows().rows(), rows->fresh()->rows());
            EXPECT_EQ(view.rows(), view.read()) << "a row changed without a signal";
            EXPECT_EQ(view.resets(), 0);
        }
    }
}

// The models rebuild only the rows around each change; whatever the messages go through, the rows must stay
// exactly what a model made from scratch makes. Random edits of every kind (a seeded generator, so a failure
// repeats) cover the places a change can hit: the top, the end, a day's first message, a run's middle.
TEST(ChatRows, RowsFollowEveryKindOfChangeAsANewModelMakesThem)
{
    for (Chat chat : {Chat::Customer, Chat::Internal}) {
        SCOPED_TRACE(nameOf(chat));
        auto rows = rowsOf(chat);
        QAbstractItemModelTester tester(&rows->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The fixed seed makes the whole sequence repeatable. Adding or reordering a draw anywhere
        // below changes every later round.
        QRandomGenerator random(51);
        int serial = 0;
        // Minutes apart, sometimes hours (a new run or a new day), from either side, some notices, some read.
        const auto make = [&](const QDateTime& when) {
            // The empty entry makes a message without a sender. Ids come from a counter that never
            // goes back, so a removed message's id is not used again.
            const QString senders[] = {u"me"_s, u"Hoa"_s, u"Lan"_s, QString()};
            Spec s = at(u"m%1"_s.arg(serial++), when, senders[random.bounded(4)]);
            s.read = random.bounded(3) == 0;
            s.system = random.bounded(8) == 0;
            return s;
        };
        // Half of the steps are one minute, which stays within a customer run; the others are 1 to
        // 29 hours, since the upper bound of 30 is excluded, and so end a run and often a day.
        const auto step = [&] { return qint64(random.bounded(2) ? 60 : 60 * 60 * random.bounded(1, 30)); };
        QList<Spec> list;
        QDateTime time = noon.addDays(-6);
        for (int i = 0; i < 40; ++i) {
            list.append(make(time));
            time = time.addSecs(step());
        }
        rows->show(list);
        ASSERT_EQ(rows->rows().rows(), rows->fresh()->rows());
        RowMirror view(&rows->rows());

        // The position in this list is the case number in the switch below, so a new kind needs an
        // entry here and a case there, in the same order.
        const char* const kinds[] = {"append",        "append a pending one", "prepend an older page",
                                     "remove one",    "remove a few",         "read one",
                                     "change a side", "swap two",             "fail the newest outgoing",
                                     "move one to another day"};
        for (int round = 0; round < 300; ++round) {
            const int kind = random.bounded(int(std::size(kinds)));
            SCOPED_TRACE(::testing::Message() << "round " << round << ": " << kinds[kind]);
            // The index is -1 when removals have emptied the list, and the cases that use it check
            // for that first. An upper bound of 0 would leave nothing to draw from.
            const qsizetype any = list.isEmpty() ? -1 : random.bounded(int(list.size()));
            switch (kind) {
            case 0:
                list.append(make(time));
                time = time.addSecs(step());
                break;
            case 1: {
                // The time is not moved on, so the next appended message carries the same
                // timestamp as this pending one.
                Spec pending = make(time);
                pending.pending = true;
                list.append(pending);
                break;
            }
            case 2: {
                // Counts back from the first message in the list, which after a swap or a move to
                // another day need not be the oldest.
                QDateTime older = list.isEmpty() ? noon : list.first().at;
                QList<Spec> page;
                for (int i = 0; i < 5; ++i)
                    page.prepend(make(older = older.addSecs(-step())));
                list = page + list;
                break;
            }
            case 3:
                if (any >= 0)
                    list.removeAt(any);
                break;
            case 4:
                // The start is at most size - 4, so three messages always fit and the last one
                // stays: with five messages it is 0 or 1, and at most those at 1 to 3 go.
                if (list.size() > 4)
                    list.remove(random.bounded(int(list.size()) - 3), 3);
                break;
            case 5:
                if (any >= 0)
                    list[any].read = true;
                break;
            case 6:
                // Any sender other than "me" turns into "me", and back again only into "Hoa", so a
                // "Lan" or a missing sender is not restored.
                if (any >= 0)
                    list[any].sender = list[any].sender == u"me" ? u"Hoa"_s : u"me"_s;
                break;
            case 7:
                // Both positions can be the same, which shows an unchanged list. Otherwise the
                // times get out of order, and the rows must still match a new model's.
                if (list.size() > 1)
                    list.swapItemsAt(any, random.bounded(int(list.size())));
                break;
            case 8:
                // Searches from the end and skips those that have failed already, so repeated
                // rounds work their way back through the outgoing messages.
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    if (it->sender == u"me" && !it->failed) {
                        it->failed = true;
                        break;
                    }
                }
                break;
            case 9:
                // The message changes its day but keeps its place, so a day can turn up between
                // two messages of another day.
                if (any >= 0)
                    list[any].at = list[any].at.addDays(random.bounded(2) ? 1 : -1);
                break;
            }
            rows->show(list);
            // Stops the test at the first mismatch, because each round builds on the one before
            // and later failures would only repeat it.
            ASSERT_EQ(rows->rows().rows(), rows->fresh()->rows());
            ASSERT_EQ(view.rows(), view.read()) << "a row changed without a signal";
        }
        EXPECT_EQ(view.resets(), 0);
    }
}

// A change at the end of a long chat signals only the rows at its end.
TEST(ChatRows, ANewMessageInALongChatTouchesOnlyTheEnd)
{
    for (Chat chat : {Chat::Customer, Chat::Internal}) {
        SCOPED_TRACE(nameOf(chat));
        auto rows = rowsOf(chat);
        QList<Spec> list;
        // Messages 400 s apart are each a run of their own in the customer chat, and the last is
        // at noon less 400 s. The 2000 of them reach over ten calendar days, so the customer chat
        // has 2010 rows and the internal one 2000.
        for (int i = 0; i < 2000; ++i)
            list.append(at(u"m%1"_s.arg(i), noon.addSecs(qint64(i - 2000) * 400)));
        rows->show(list);
        const int before = rows->rows().rowCount();

        // Starts at the row count, where an appended row goes, and drops to the topmost row that
        // any signal names.
        int lowest = before;
        const auto note = [&](int row) { lowest = std::min(lowest, row); };
        QObject::connect(&rows->rows(), &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& top, const QModelIndex&) { note(top.row()); });
        QObject::connect(&rows->rows(), &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int) { note(first); });
        QObject::connect(&rows->rows(), &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex&, int first, int) { note(first); });
        list.append(at(u"new"_s, noon.addSecs(30)));
        // Changes the side of the last old message in the same show as the append, so one update
        // holds both an edit and an insertion.
        list[1999].sender = u"me"_s;
        rows->show(list);
        // Row before - 1 is the edited message and before - 2 its neighbour, whose run mark can
        // change with it; the limit leaves one row more. Rebuilding from the top or from the start
        // of the day would go below it.
        EXPECT_GE(lowest, before - 3);
        EXPECT_EQ(rows->rows().rows(), rows->fresh()->rows());
    }
}

// The message jumped to is highlighted alone, and a view hears of each move of the highlight.
TEST(ChatRows, TheHighlightMovesWithASignal)
{
    for (Chat chat : {Chat::Customer, Chat::Internal}) {
        SCOPED_TRACE(nameOf(chat));
        auto rows = rowsOf(chat);
        rows->show({at(u"a"_s, noon), at(u"b"_s, noon.addSecs(60), u"me"_s)});
        RowMirror view(&rows->rows());
        // Collects every highlighted row rather than the first, so a highlight left on the old
        // message, or one on a day row, makes the list too long.
        const auto highlighted = [&] {
            QStringList ids;
            for (int r = 0; r < rows->rows().rowCount(); ++r) {
                if (rows->rows().index(r).data(ChatRowModel::HighlightedRole).toBool())
                    ids.append(rows->rows().index(r).data(ChatRowModel::MessageIdRole).toString());
            }
            return ids;
        };
        QSignalSpy flashes(&rows->rows(), &ChatRowModel::flashIdChanged);
        rows->rows().setFlashId(u"a"_s);
        EXPECT_EQ(highlighted(), QStringList{u"a"_s});
        rows->rows().setFlashId(u"b"_s);
        EXPECT_EQ(highlighted(), QStringList{u"b"_s});
        EXPECT_EQ(rows->rows().flashIdText(), u"b"_s);
        // Clearing the highlight is a change of its own, the third after a and b, and has to be
        // signalled like them.
        rows->rows().setFlashId(std::nullopt);
        EXPECT_TRUE(highlighted().isEmpty());
        EXPECT_EQ(flashes.size(), 3);
        EXPECT_EQ(view.rows(), view.read()) << "a highlight moved without a signal";
    }
}

} // namespace
