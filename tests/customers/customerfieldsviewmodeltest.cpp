/*
 * Tests the view model behind a customer's custom fields: loading and sorting definitions, editing
 * and saving values, and adding a field. The in-memory service holds a call open until the test
 * answers it with reply or fail, so a test can stop in the middle of a save and look at the state,
 * and the manual clock moves only when told to. Calls listed in `immediate` are answered at once
 * instead. Every test starts with customer c1 and one stored value, under the key "ghi".
 */
#include "api/apierror.h"
#include "customers/customerfieldsviewmodel.h"
#include "memorycustomerservice.h"
#include "fakes/reportcapture.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::testing::MemoryCustomerService;

namespace {

// The name is made from the id, so tests need to compare ids only.
CustomerFieldDef def(const QString& id, int order, CustomFieldType type = CustomFieldType::Text)
{
    return {id, u"Trường "_s + id, type, {}, order};
}

QStringList ids(const QList<CustomerFieldDef>& defs)
{
    QStringList out;
    for (const auto& d : defs)
        out.append(d.id);
    return out;
}

// Member order matters: the view model is built from `service` and `clock`, so both must be
// declared before it, and `model` refers to what `owned` holds.
class CustomerFieldsTest : public ::testing::Test {
protected:
    // The view model goes first, while the service and clock it refers to still exist; the events
    // its end has queued are then handled before those are destroyed too. `model` must not be used
    // after this.
    void TearDown() override
    {
        owned.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    MemoryCustomerService service;
    ManualClock clock;
    std::unique_ptr<CustomerFieldsViewModel> owned = std::make_unique<CustomerFieldsViewModel>(
        u"c1"_s, QMap<QString, CustomFieldValue>{{u"ghi"_s, CustomFieldValue::text(u"cũ"_s)}}, service, clock);
    CustomerFieldsViewModel& model = *owned;
};

TEST_F(CustomerFieldsTest, LoadSortsStablyAndKeepsWhatIsShownOnFailure)
{
    // A failed first load still counts as loaded, and its message is shown because there is no
    // list to show instead.
    model.startLoad();
    MemoryCustomerService::fail(service.nth(u"customerFields"_s), APIError(500, u"Lỗi máy chủ (500)"_s));
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ (500)"_s) << "nothing shown yet";
    model.setErrorText({});

    model.startLoad();
    // Sorted by order, with ties left as the reply had them: z(2), A(1), B(1) becomes A, B, z.
    MemoryCustomerService::reply(service.nth(u"customerFields"_s, 1),
                                 QList<CustomerFieldDef>{def(u"z"_s, 2), def(u"A"_s, 1), def(u"B"_s, 1)});
    EXPECT_EQ(ids(model.defs()), (QStringList{u"A"_s, u"B"_s, u"z"_s}));

    // `loaded` is already true by now, so a further load, failed or not, has no change to
    // announce.
    QSignalSpy loaded(&model, &CustomerFieldsViewModel::loadedChanged);
    model.startLoad();
    MemoryCustomerService::fail(service.nth(u"customerFields"_s, 2), APIError(0, u"Không kết nối được máy chủ"_s));
    EXPECT_EQ(ids(model.defs()), (QStringList{u"A"_s, u"B"_s, u"z"_s}));
    EXPECT_FALSE(model.errorMessage()) << "the list shown stays, without a message";
    EXPECT_EQ(loaded.size(), 0);

    // A load cut short by the model going away changes nothing and reports nothing.
    auto gone = std::make_unique<CustomerFieldsViewModel>(u"c2"_s, QMap<QString, CustomFieldValue>{}, service, clock);
    // The load is still unanswered when the model is destroyed. Pumping the event queue afterwards
    // gives any late continuation the chance to run and be counted.
    QSignalSpy goneLoaded(gone.get(), &CustomerFieldsViewModel::loadedChanged);
    gone->startLoad();
    gone.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(goneLoaded.size(), 0);
}

TEST_F(CustomerFieldsTest, SetStoresRealValuesOnly)
{
    // Blank text and no value both mean that the field is cleared. Zero and false are real values
    // and must not be taken for empty ones.
    const struct {
        const char* name;
        std::optional<CustomFieldValue> value;
        bool stored;
    } cases[] = {
        {"a text", CustomFieldValue::text(u"Lan"_s), true},
        {"spaces only", CustomFieldValue::text(u"  \t"_s), false},
        {"none", std::nullopt, false},
        {"zero", CustomFieldValue::number(0), true},
        {"false", CustomFieldValue::flag(false), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a value in place first, so a case that is not stored has to remove it; merely
        // ignoring the new value would leave the key there and fail.
        model.set(u"f"_s, CustomFieldValue::text(u"trước"_s));
        model.set(u"f"_s, c.value);
        EXPECT_EQ(model.values().contains(u"f"_s), c.stored);
        if (c.stored) {
            EXPECT_EQ(model.values().value(u"f"_s), *c.value);
        }
    }
    // Unlike a blank, a non-finite number does not clear the field: the 7 set before it stays.
    model.set(u"f"_s, CustomFieldValue::number(7));
    model.set(u"f"_s, CustomFieldValue::number(std::nan("")));
    model.set(u"f"_s, CustomFieldValue::number(INFINITY));
    EXPECT_EQ(model.values().value(u"f"_s), CustomFieldValue::number(7)) << "a non-finite number is never stored";
}

// A saved mark lasts 1500 ms. A is saved at 0 and B at 1000, so A's time is up at 1500, when the
// mark already belongs to B and must stay. B's own time ends at 2500, the last millisecond step
// below.
TEST_F(CustomerFieldsTest, SavedMarksFollowTheLastSaveOnTheClock)
{
    model.set(u"A"_s, CustomFieldValue::text(u"a"_s));
    model.startCommit(u"A"_s);
    EXPECT_EQ(model.savingId(), u"A"_s);
    model.set(u"B"_s, CustomFieldValue::number(2));
    // Only queued, since A's save is still open; it starts by itself once that one is answered.
    model.startCommit(u"B"_s);
    EXPECT_EQ(service.count(u"saveCustomFields"_s), 1) << "one save at a time";

    MemoryCustomerService::reply(service.nth(u"saveCustomFields"_s, 0));
    EXPECT_EQ(model.savedId(), u"A"_s);
    EXPECT_EQ(model.savingId(), u"B"_s);
    // The service replaces the stored fields with what it is sent, as far as the model assumes, so
    // untouched values such as "ghi" travel with every save.
    const auto& second = service.nth(u"saveCustomFields"_s, 1);
    EXPECT_EQ(second.values.value(u"B"_s), CustomFieldValue::number(2)) << "the map as it stands now";
    EXPECT_EQ(second.values.value(u"ghi"_s), CustomFieldValue::text(u"cũ"_s)) << "the whole map";

    clock.advance(1000ms);
    MemoryCustomerService::reply(service.nth(u"saveCustomFields"_s, 1));
    EXPECT_EQ(model.savedId(), u"B"_s);
    EXPECT_FALSE(model.savingId());
    clock.advance(500ms);
    EXPECT_EQ(model.savedId(), u"B"_s) << "A's mark time finds B and leaves it";
    clock.advance(999ms);
    EXPECT_EQ(model.savedId(), u"B"_s);
    clock.advance(1ms);
    EXPECT_FALSE(model.savedId());
}

TEST_F(CustomerFieldsTest, CommitsMadeDuringASaveCollapseAndFailuresKeepTheEdit)
{
    model.set(u"A"_s, CustomFieldValue::text(u"a"_s));
    model.startCommit(u"A"_s);
    // Keeps the tasks, so the test can see when each waiting commit finishes.
    std::vector<QCoro::Task<>> waiting;
    for (const QString& key : {u"B"_s, u"C"_s, u"D"_s}) {
        model.set(key, CustomFieldValue::text(key));
        waiting.push_back(model.commit(key));
    }
    // A failed save must still let the waiting one start. A's edit stays in the map, so the next
    // save carries it again without a new commit.
    MemoryCustomerService::fail(service.nth(u"saveCustomFields"_s, 0), APIError(500, u"Lỗi máy chủ (500)"_s));
    EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ (500)"_s);
    EXPECT_EQ(model.values().value(u"A"_s), CustomFieldValue::text(u"a"_s)) << "no rollback";
    ASSERT_EQ(service.count(u"saveCustomFields"_s), 2) << "B, C and D go out in one save";
    // The collapsed save is named after the last field committed, and so is the saved mark that
    // follows it.
    EXPECT_EQ(model.savingId(), u"D"_s);
    // QMap lists its keys in sorted order, so this compares the whole set.
    EXPECT_EQ(service.nth(u"saveCustomFields"_s, 1).values.keys(),
              (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"ghi"_s}));
    EXPECT_FALSE(waiting.front().isReady()) << "a waiting commit ends with the save that carries it";
    MemoryCustomerService::reply(service.nth(u"saveCustomFields"_s, 1));
    EXPECT_EQ(model.savedId(), u"D"_s);
    EXPECT_FALSE(model.savingId());
    for (const auto& commit : waiting)
        EXPECT_TRUE(commit.isReady());
}

// An edit made here wins over the record that arrives, and a removal counts as an edit: "sua"
// keeps its new text and "ghi" stays gone although the record still has it. "khac" was not touched
// here, so the record's value is taken.
TEST_F(CustomerFieldsTest, AFreshRecordKeepsTheFieldsEditedHere)
{
    model.set(u"sua"_s, CustomFieldValue::text(u"mới"_s));
    model.set(u"ghi"_s, std::nullopt);
    model.replaceValues({{u"sua"_s, CustomFieldValue::text(u"cũ"_s)},
                         {u"ghi"_s, CustomFieldValue::text(u"cũ"_s)},
                         {u"khac"_s, CustomFieldValue::flag(true)}});
    EXPECT_EQ(model.values(), (QMap<QString, CustomFieldValue>{{u"sua"_s, CustomFieldValue::text(u"mới"_s)},
                                                                {u"khac"_s, CustomFieldValue::flag(true)}}));
}

TEST_F(CustomerFieldsTest, AddFieldChecksNameThenChoices)
{
    // Sixty characters are 180 bytes in UTF-8, so a limit counted in bytes would refuse this name.
    const QString sixty(60, u'ệ');
    // Runs of white space in a name shrink to one space. Choices are split at commas and line
    // breaks, trimmed, and kept at their first occurrence: "Đỏ\nXanh\nĐỏ, Vàng" gives Đỏ, Xanh,
    // Vàng, and ", \n  " gives none.
    const struct {
        const char* name;
        QString fieldName;
        CustomFieldType type;
        QString optionsText;
        std::optional<QString> message;   // none: the field is created
        QString sentName;
        QStringList sentOptions;
    } cases[] = {
        {"only spaces", u"   "_s, CustomFieldType::Text, {}, u"Tên trường không được để trống và tối đa 60 ký tự"_s, {}, {}},
        {"61 characters", sixty + u"a"_s, CustomFieldType::Text, {}, u"Tên trường không được để trống và tối đa 60 ký tự"_s, {}, {}},
        {"no choice left", u"Màu"_s, CustomFieldType::Combobox, u", \n  "_s, u"Nhập ít nhất một lựa chọn"_s, {}, {}},
        {"60 characters", sixty, CustomFieldType::Number, {}, std::nullopt, sixty, {}},
        {"choices in typed order without repeats", u"Màu"_s, CustomFieldType::Combobox, u"Đỏ\nXanh\nĐỏ, Vàng"_s,
         std::nullopt, u"Màu"_s, {u"Đỏ"_s, u"Xanh"_s, u"Vàng"_s}},
        {"only a combobox has choices", u"Ghi  \tchú"_s, CustomFieldType::Text, u"a,b"_s, std::nullopt,
         u"Ghi chú"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setErrorText({});
        // Calls add up over the cases, so a refused field is recognised by an unchanged count, not
        // by zero.
        const int before = service.count(u"createCustomerField"_s);
        // Answered at once, because await needs a finished call and nothing else here would reply.
        service.immediate.insert(u"createCustomerField"_s, CustomerFieldDef{u"new"_s, c.sentName, c.type, c.sentOptions, 0});
        const bool created = marovelle::testing::await(model.addField(c.fieldName, c.type, c.optionsText));
        EXPECT_EQ(created, !c.message);
        EXPECT_EQ(model.errorMessage(), c.message);
        if (c.message) {
            EXPECT_EQ(service.count(u"createCustomerField"_s), before) << "no request";
            continue;
        }
        // The recorded call keeps the field's name in `id` and its choices in `list`.
        const auto& sent = *service.calls.last();
        EXPECT_EQ(sent.id, c.sentName);
        EXPECT_EQ(sent.list, c.sentOptions);
        EXPECT_EQ(model.defs().last().id, u"new"_s);
    }

    QSignalSpy added(&model, &CustomerFieldsViewModel::fieldAdded);
    // Without the immediate answer the call stays open and can be failed by hand.
    service.immediate.remove(u"createCustomerField"_s);
    model.startAddField(u"Hạng"_s, int(CustomFieldType::Text), {});
    MemoryCustomerService::fail(*service.calls.last(), APIError(409, u"Trường đã tồn tại"_s));
    // The signal comes on failure too, with false as its argument, so a listener learns of the end
    // either way.
    ASSERT_EQ(added.size(), 1);
    EXPECT_FALSE(added.first().first().toBool());
    EXPECT_EQ(model.errorMessage(), u"Trường đã tồn tại"_s);
}

// Every failed operation is reported once under its own tag and shown, the load's only while nothing is shown.
TEST_F(CustomerFieldsTest, EveryFailureIsReportedOnce)
{
    const struct {
        const char* name;
        std::function<void()> start;
        QString call;
        QString where;
    } cases[] = {
        {"the definitions", [&] { model.startLoad(); }, u"customerFields"_s, u"CustomerFieldsViewModel.load"_s},
        {"a commit",
         [&] {
             model.set(u"A"_s, CustomFieldValue::text(u"a"_s));
             model.startCommit(u"A"_s);
         },
         u"saveCustomFields"_s, u"CustomerFieldsViewModel.commit"_s},
        {"a new field", [&] { model.startAddField(u"Hạng"_s, int(CustomFieldType::Text), {}); },
         u"createCustomerField"_s, u"CustomerFieldsViewModel.addField"_s},
    };
    // All three calls must stay open, so that the loop can fail them.
    service.immediate.remove(u"createCustomerField"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In place before the operation starts, and new for each case, so that exactly one entry
        // can be expected.
        fakes::ReportCapture reports;
        // Clears the last case's message, which has the same text and would hide a failure that is
        // not shown.
        model.setErrorText({});
        c.start();
        // Picks the latest call of that name, the one just started.
        MemoryCustomerService::fail(service.nth(c.call, service.count(c.call) - 1), APIError(500, u"Lỗi máy chủ (500)"_s));
        EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ (500)"_s);
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), c.where);
    }
}

} // namespace
