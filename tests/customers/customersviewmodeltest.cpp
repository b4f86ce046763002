/*
 * Tests CustomersViewModel, which loads customers in pages, filters them by label and saves label
 * changes, against a service whose replies the test gives in any order it likes. Most tests start
 * a request, check what shows while it is open, then answer it or fail it and check the rows, the
 * total and the error. Late replies, duplicate rows, failed pages and rolled-back labels are the
 * cases that matter most. An item model tester watches the list model in the fixture, so a wrong
 * row notification stops the run. The last test checks the cleaning of new customer input, which
 * needs no service.
 */
#include "api/apierror.h"
#include "customers/customersviewmodel.h"
#include "fakes/reportcapture.h"
#include "memorycustomerservice.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::MemoryCustomerService;

namespace {

Customer row(const QString& id, QStringList labels = {})
{
    Customer c;
    c.id = id;
    c.name = u"Khách "_s + id;
    c.labelIds = std::move(labels);
    return c;
}

// Numbers the ids from 0, so rows("v", 15) gives v0 to v14. Calling it again with the same prefix
// makes duplicates of the same customers.
QList<Customer> rows(const QString& prefix, int count, QStringList labels = {})
{
    QList<Customer> out;
    for (int i = 0; i < count; ++i)
        out.append(row(prefix + QString::number(i), labels));
    return out;
}

// The total is what the service claims to hold and need not match the rows given, which lets a
// test pretend that more pages follow.
Paged<Customer> page(QList<Customer> data, int total)
{
    Paged<Customer> p;
    p.data = std::move(data);
    p.total = total;
    return p;
}

QStringList ids(const QList<Customer>& list)
{
    QStringList out;
    for (const Customer& c : list)
        out.append(c.id);
    return out;
}

// The members are declared in the order they depend on each other: the service, the view model
// that uses it, the reference to that view model, and the tester on its list model.
class CustomersViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.immediate.insert(u"labels"_s, QList<CustomerLabel>{});
        // In Fatal mode a broken model signal aborts at the faulty change, not at some later
        // check.
        tester = std::make_unique<QAbstractItemModelTester>(model.customerModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Work still waiting on the service ends with the model; its frames go once the event loop runs.
    void TearDown() override
    {
        // The tester goes before the view model that owns the model it watches. After these two
        // lines the model reference must not be used.
        tester.reset();
        owned.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Shows `count` rows of a first page with the given total.
    void showFirstPage(const QList<Customer>& data, int total)
    {
        model.startReload();
        // Answers the newest call, so the reload must be the last request made before it.
        MemoryCustomerService::reply(service.calls.last().operator*(), page(data, total));
    }

    MemoryCustomerService service;
    std::unique_ptr<CustomersViewModel> owned = std::make_unique<CustomersViewModel>(service);
    CustomersViewModel& model = *owned;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(CustomersViewModelTest, OnlyTheLatestReloadLandsWhateverTheOrderOfReplies)
{
    // Both ways an outdated load can end are tried, because an error arriving late must be dropped
    // just like rows arriving late.
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "the older load fails" : "the older load answers");
        // A service of its own for each pass, so that calls 0 and 1 are the older and the newer
        // load.
        MemoryCustomerService fresh;
        fresh.immediate.insert(u"labels"_s, QList<CustomerLabel>{});
        CustomersViewModel vm(fresh);
        QAbstractItemModelTester check(vm.customerModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        fakes::ReportCapture reports;

        vm.startReload();
        EXPECT_TRUE(vm.isLoading()) << "a load over an empty list shows it";
        vm.setSearch(u"Lan"_s);
        vm.startReload();
        // The newer load is answered first, which leaves the older one to arrive over a finished
        // list.
        MemoryCustomerService::reply(fresh.nth(u"customers"_s, 1), page(rows(u"new"_s, 3), 3));
        EXPECT_EQ(ids(vm.customers()), (QStringList{u"new0"_s, u"new1"_s, u"new2"_s}));
        EXPECT_FALSE(vm.isLoading());
        if (firstFails)
            MemoryCustomerService::fail(fresh.nth(u"customers"_s, 0), APIError(500, u"Lỗi máy chủ (500)"_s));
        else
            MemoryCustomerService::reply(fresh.nth(u"customers"_s, 0), page(rows(u"old"_s, 5), 5));
        EXPECT_EQ(ids(vm.customers()), (QStringList{u"new0"_s, u"new1"_s, u"new2"_s}));
        EXPECT_EQ(vm.total(), 3);
        EXPECT_FALSE(vm.errorMessage());
        // The dropped failure is not reported either, and the check above shows that the user gets
        // no message.
        EXPECT_TRUE(reports.entries().isEmpty());
        EXPECT_EQ(fresh.nth(u"customers"_s, 1).search, u"Lan"_s);
    }
}

TEST_F(CustomersViewModelTest, AReloadOverShownRowsKeepsThemAndChangesRowByRow)
{
    // Four rows become three: b and d go, e comes in, c moves to the front with a new name and a
    // moves to the end. That covers removing, inserting, moving and changing in a single reply.
    showFirstPage({row(u"a"_s), row(u"b"_s), row(u"c"_s), row(u"d"_s)}, 4);
    QSignalSpy resets(model.customerModel(), &QAbstractItemModel::modelReset);
    QSignalSpy loading(&model, &CustomersViewModel::isLoadingChanged);
    model.startReload();
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.customers().size(), 4) << "the old rows stay until the reply";
    Customer renamed = row(u"c"_s);
    renamed.name = u"Chị C"_s;
    MemoryCustomerService::reply(*service.calls.last(), page({renamed, row(u"e"_s), row(u"a"_s)}, 3));
    EXPECT_EQ(ids(model.customers()), (QStringList{u"c"_s, u"e"_s, u"a"_s}));
    EXPECT_EQ(model.customers().first().name, u"Chị C"_s);
    // No reset came, so the new list was reached through single row changes, and a view can keep
    // its scroll position.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(loading.size(), 0);

    // A failed reload over shown rows sets the message and files one report, but leaves the three
    // rows alone.
    fakes::ReportCapture reports;
    model.startReload();
    MemoryCustomerService::fail(*service.calls.last(), APIError(500, u"Lỗi máy chủ (500)"_s));
    EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ (500)"_s);
    EXPECT_EQ(model.customers().size(), 3);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"CustomersViewModel.reload"_s);
}

TEST_F(CustomersViewModelTest, TheLabelFilterAppliesOnTheDeviceAndPagingFollowsTheService)
{
    model.setLabelFilter(u"vip"_s);
    // Setting a filter sends the request by itself; no startReload is needed.
    ASSERT_EQ(service.count(u"customers"_s), 1);
    EXPECT_EQ(service.nth(u"customers"_s).label, u"vip"_s);
    // The page mixes 15 matching and 10 other rows, as if the service had ignored the label. The
    // model filters again, so 15 are shown, while the total stays the service's 60.
    QList<Customer> first = rows(u"v"_s, 15, {u"vip"_s});
    first += rows(u"x"_s, 10, {u"other"_s});
    MemoryCustomerService::reply(service.nth(u"customers"_s), page(first, 60));
    EXPECT_EQ(model.customers().size(), 15);
    EXPECT_TRUE(model.hasMore()) << "25 of 60 before the filter";
    EXPECT_EQ(model.total(), 60);

    // A next page of rows already listed appends nothing but still moves on.
    auto next = [&](QList<Customer> data, int total) {
        model.startLoadMoreIfNeeded(model.customers().last().id, 8);
        MemoryCustomerService::reply(*service.calls.last(), page(std::move(data), total));
    };
    next(rows(u"v"_s, 15, {u"vip"_s}), 50);
    EXPECT_EQ(service.nth(u"customers"_s, 1).page, 2);
    EXPECT_EQ(model.customers().size(), 15);
    EXPECT_EQ(model.total(), 50);
    // The filter drops y0 and keeps w0 and w1, so 15 + 2 = 17 rows meet the new total of 17 and
    // paging ends.
    next(rows(u"w"_s, 2, {u"vip"_s}) + rows(u"y"_s, 1), 17);
    EXPECT_EQ(service.nth(u"customers"_s, 2).page, 3);
    EXPECT_EQ(model.customers().size(), 17);
    EXPECT_FALSE(model.hasMore()) << "17 listed of 17";
    const int asked = service.count(u"customers"_s);
    model.startLoadMoreIfNeeded(model.customers().last().id, 8);
    EXPECT_EQ(service.count(u"customers"_s), asked) << "no page past the end";

    model.setLabelFilter(Customer::noLabelFilter);
    // This filter keeps customers without labels: n stays, while l, which has vip, is dropped on
    // the device.
    MemoryCustomerService::reply(*service.calls.last(), page({row(u"n"_s), row(u"l"_s, {u"vip"_s})}, 2));
    EXPECT_EQ(ids(model.customers()), QStringList{u"n"_s});
}

TEST_F(CustomersViewModelTest, NextPagesWaitForFirstPagesAndStaleOnesAreDropped)
{
    showFirstPage(rows(u"a"_s, 25), 60);
    const QString last = model.customers().last().id;

    // A next page begun before a reload: the reload's page 1 lands, then the old page 2 is dropped.
    model.startLoadMoreIfNeeded(last, 8);
    // Held for later, because calls.last() will mean the reload once that has started.
    auto& stale = *service.calls.last();
    // Unlike the label filter, a new search text sends nothing by itself. The count of 3 below is
    // the first page, the next page and the reload.
    model.setSearch(u"Lan"_s);
    model.startReload();
    model.startLoadMoreIfNeeded(last, 8);
    EXPECT_EQ(service.count(u"customers"_s), 3) << "no next page while a first page and a next page run";
    MemoryCustomerService::reply(service.nth(u"customers"_s, 2), page(rows(u"b"_s, 25), 30));
    // The outdated page would have added 25 rows and put the total back to 60. Dropping it leaves
    // both at the reload's values and also ends the loading-more state.
    MemoryCustomerService::reply(stale, page(rows(u"z"_s, 25), 60));
    EXPECT_EQ(model.customers().size(), 25);
    EXPECT_EQ(model.customers().first().id, u"b0"_s);
    EXPECT_EQ(model.total(), 30);
    EXPECT_FALSE(model.isLoadingMore());

    // Even over shown rows (not loading), no next page starts while a reload runs.
    model.startReload();
    model.startLoadMoreIfNeeded(model.customers().last().id, 8);
    EXPECT_EQ(service.count(u"customers"_s), 4);
    MemoryCustomerService::reply(*service.calls.last(), page(rows(u"b"_s, 25), 30));

    // Rows 17 to 24 of 25 ask for the next page; a failed one leaves everything as it was.
    for (int position = 0; position < 25; ++position) {
        SCOPED_TRACE(position);
        const int before = service.count(u"customers"_s);
        model.startLoadMoreIfNeeded(model.customers().at(position).id, 8);
        const bool asked = service.count(u"customers"_s) > before;
        // With a distance of 8 and 25 rows the first asking position is 25 - 8 = 17, and 16 is
        // still too far from the end.
        EXPECT_EQ(asked, position >= 17);
        if (asked) {
            // Each of the eight askers gets page 2: a failed page does not move the page number
            // on, so the next row tries the same page again.
            EXPECT_EQ(service.calls.last()->page, 2);
            MemoryCustomerService::fail(*service.calls.last(), APIError(0, u"Không kết nối được máy chủ"_s));
        }
        EXPECT_FALSE(model.isLoadingMore());
    }
    model.startLoadMoreIfNeeded(u"not listed"_s, 8);
    EXPECT_EQ(model.customers().size(), 25);
    // Failed next pages stay silent; only a failed reload sets the message.
    EXPECT_FALSE(model.errorMessage());
}

TEST_F(CustomersViewModelTest, LabelChangesShowAtOnceAndRollBackOnFailure)
{
    showFirstPage({row(u"a"_s, {u"l1"_s}), row(u"b"_s)}, 2);
    QSignalSpy failures(&model, &CustomersViewModel::labelsSaveFailed);

    // The new labels replace the old ones whole, l1 giving way to l2 and l3, and show before the
    // service answers.
    model.startSetLabels({u"l2"_s, u"l3"_s}, u"a"_s);
    EXPECT_EQ(model.customers().first().labelIds, (QStringList{u"l2"_s, u"l3"_s}));
    MemoryCustomerService::fail(*service.calls.last(), APIError(403, u"Không có quyền"_s));
    // The rollback restores the labels from before the change, not an empty list.
    EXPECT_EQ(model.customers().first().labelIds, QStringList{u"l1"_s});
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().at(1).toString(), u"Không có quyền"_s);

    model.startSetLabels({}, u"a"_s);
    MemoryCustomerService::reply(*service.calls.last());
    EXPECT_TRUE(model.customers().first().labelIds.isEmpty());

    model.startSetLabels({u"l1"_s}, u"elsewhere"_s);
    EXPECT_EQ(service.calls.last()->id, u"elsewhere"_s) << "a customer not listed is still saved";
    MemoryCustomerService::fail(*service.calls.last(), APIError(500, u"x"_s));
    // There is no row to roll back here, yet the failure is still signalled.
    EXPECT_EQ(failures.size(), 2);

    // b is listed already, so nothing changes; only the next customer is added, at the front.
    model.insertCreated(row(u"b"_s));
    model.insertCreated(row(u"new"_s));
    model.applyName(u"  Chị Mới "_s, u"new"_s);
    EXPECT_EQ(ids(model.customers()), (QStringList{u"new"_s, u"a"_s, u"b"_s}));
    // The name is taken as given, without the trimming that the new customer form does.
    EXPECT_EQ(model.customers().first().name, u"  Chị Mới "_s);
    // Three rows are listed now, but insertCreated leaves the total from the last reply alone.
    EXPECT_EQ(model.total(), 2);
}

TEST_F(CustomersViewModelTest, OnlyADifferentLabelFilterReloadsAndLabelsSortInVietnamese)
{
    // The counts are running totals. No filter over no filter sends nothing, repeating a value
    // sends nothing, and each real change adds one reload, even the one back to no filter.
    const struct {
        std::optional<QString> value;
        int reloads;
    } steps[] = {{std::nullopt, 0}, {u""_s, 1}, {u""_s, 1}, {u"vip"_s, 2}, {std::nullopt, 3}};
    for (const auto& step : steps) {
        model.setLabelFilter(step.value);
        EXPECT_EQ(service.count(u"customers"_s), step.reloads);
    }

    MemoryCustomerService labelled;
    // Unsorted on purpose, and the id 1 comes twice: the first entry, b, is kept and "dup" is
    // dropped. A plain comparison of code points would put Cũ before b, whereas the expected order
    // ignores case and places Đ after C.
    labelled.immediate.insert(u"labels"_s, QList<CustomerLabel>{{u"3"_s, u"Cũ"_s, {}}, {u"1"_s, u"b"_s, {}},
                                                                 {u"2"_s, u"A"_s, {}}, {u"4"_s, u"Đặt trước"_s, {}},
                                                                 {u"1"_s, u"dup"_s, {}}});
    CustomersViewModel vm(labelled);
    marovelle::testing::await(vm.loadLabelsIfNeeded());
    QStringList names;
    for (const CustomerLabel& label : vm.labelList())
        names.append(label.name);
    EXPECT_EQ(names, (QStringList{u"A"_s, u"b"_s, u"Cũ"_s, u"Đặt trước"_s}));
    // The labels are loaded by now, so the second call must not ask again.
    marovelle::testing::await(vm.loadLabelsIfNeeded());
    EXPECT_EQ(labelled.count(u"labels"_s), 1);
}

TEST(NewCustomerForm, ChecksAndCleansTheInput)
{
    using New = CustomersViewModel::NewCustomer;
    // The expected values are name, phone, e-mail and notes. Runs of spaces inside the name
    // collapse, the others are only trimmed, and blank ones become none. A phone number may be any
    // text, but an e-mail needs a single at sign, a dot after it and no white space, not even a
    // no-break space.
    const struct {
        const char* name;
        QString customerName, phone, email, notes;
        std::optional<New> expected;
    } cases[] = {
        {"collapsed name, blanks become none", u"  Trần   Lan  "_s, u""_s, u"  "_s, u""_s,
         New{u"Trần Lan"_s, {}, {}, {}}},
        {"trimmed values", u"Lan"_s, u" 0901 \n"_s, u"\t lan@tiem.vn  "_s, u"\n giao sáng \n"_s,
         New{u"Lan"_s, u"0901"_s, u"lan@tiem.vn"_s, u"giao sáng"_s}},
        {"any phone text", u"Lan"_s, u"gọi sau"_s, u""_s, u""_s, New{u"Lan"_s, u"gọi sau"_s, {}, {}}},
        {"only spaces", u"   "_s, u""_s, u""_s, u""_s, std::nullopt},
        {"101 characters", QString(101, u'a'), u""_s, u""_s, u""_s, std::nullopt},
        {"no dot after the at sign", u"Lan"_s, u""_s, u"lan@tiem"_s, u""_s, std::nullopt},
        {"a space inside", u"Lan"_s, u""_s, u"lan @tiem.vn"_s, u""_s, std::nullopt},
        {"a no-break space inside", u"Lan"_s, u""_s, u"lan\u00A0x@tiem.vn"_s, u""_s, std::nullopt},
        {"two at signs", u"Lan"_s, u""_s, u"lan@@tiem.vn"_s, u""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One bad field rejects the whole input: the result is nullopt, not a customer with that
        // field left out.
        EXPECT_EQ(CustomersViewModel::validatedNewCustomer(c.customerName, c.phone, c.email, c.notes), c.expected);
    }
}

} // namespace
