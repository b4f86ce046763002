/*
 * Drives a CustomersController against an in-memory service whose requests stay open until the
 * test replies to them or fails them. The fixture attaches the service and a push router and loads
 * a first page of two customers. The tests then act on the controller, or on the label picker and
 * the new customer form it hands out, and check the list, the selection, the page path and the
 * call state. Several of them hold a reply back until the sheet that sent the request is closed,
 * to show that the result still reaches the controller.
 */
#include "api/apierror.h"
#include "customers/customerscontroller.h"
#include "customers/customersviewmodel.h"
#include "customers/labelpicker.h"
#include "customers/newcustomereditor.h"
#include "fakes/reportcapture.h"
#include "memorycustomerservice.h"
#include "push/pushrouter.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::MemoryCustomerService;

namespace {

Customer customer(const QString& id, QStringList labels = {})
{
    Customer c;
    c.id = id;
    c.name = u"Khách "_s + id;
    c.labelIds = std::move(labels);
    return c;
}

} // namespace

// Starts each test with customers a (label vip) and b listed and nothing selected. The requests of
// this first load are already recorded in the service, so tests that look up a customers call by
// number have to count it.
class CustomersControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No test here replies to a labels request, so its answer is set up before the controller
        // can ask.
        service->immediate.insert(u"labels"_s, QList<CustomerLabel>{});
        // Has to come before the reload, which sends its request through the attached service.
        state->attach(service, &router);
        state->model()->startReload();
        Paged<Customer> first;
        first.data = {customer(u"a"_s, {u"vip"_s}), customer(u"b"_s)};
        first.total = 2;
        MemoryCustomerService::reply(service->nth(u"customers"_s), first);
    }
    void TearDown() override
    {
        // The controller goes first, while the service and the router it was attached to still
        // exist. The events it leaves queued are then delivered before the next test starts.
        state.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStringList listed() const
    {
        QStringList ids;
        for (const Customer& c : state->model()->customers())
            ids.append(c.id);
        return ids;
    }

    std::shared_ptr<MemoryCustomerService> service = std::make_shared<MemoryCustomerService>();
    PushRouter router{nullptr};
    // Declared after the service and the router, so that it is also destroyed before them.
    std::unique_ptr<CustomersController> state = std::make_unique<CustomersController>();
};

// Each step from the state it leaves: selected customer, calls shown, path.
TEST_F(CustomersControllerTest, TheDetailSideFollowsRowsCallsAndCreatedCustomers)
{
    using Step = std::function<void(CustomersController&)>;
    // Wide cases end in a selected id with an empty path, stacked ones in a path with no selected
    // id. For example, pushing a and b and then calling popTo(1) leaves the path with a alone,
    // while opening the calls over a pushed page sets the call state and leaves the path as it
    // was.
    const struct {
        const char* what;
        bool wide;
        QList<Step> steps;
        QString selected;
        bool calls;
        QStringList path;
    } cases[] = {
        {"a row shows its customer", true, {[](auto& s) { s.select(u"a"_s); }}, u"a"_s, false, {}},
        {"the calls button forgets the customer", true,
         {[](auto& s) { s.select(u"a"_s); }, [](auto& s) { s.openCalls(); }}, u""_s, true, {}},
        {"a row tap ends the call state", true,
         {[](auto& s) { s.openCalls(); }, [](auto& s) { s.select(u"b"_s); }}, u"b"_s, false, {}},
        {"created while wide: selected", true,
         {[](auto& s) { s.openCalls(); }, [](auto& s) { s.created(customer(u"new"_s)); }}, u"new"_s, false, {}},
        {"stacked rows push", false, {[](auto& s) { s.push(u"a"_s); }, [](auto& s) { s.push(u"b"_s); }}, u""_s,
         false, {u"a"_s, u"b"_s}},
        {"stacked calls keep the pages", false, {[](auto& s) { s.push(u"a"_s); }, [](auto& s) { s.openCalls(); }},
         u""_s, true, {u"a"_s}},
        {"stacked back from the calls page", false,
         {[](auto& s) { s.push(u"a"_s); }, [](auto& s) { s.openCalls(); }, [](auto& s) { s.closeCalls(); }}, u""_s,
         false, {u"a"_s}},
        {"created while stacked: alone on the stack", false,
         {[](auto& s) { s.push(u"a"_s); }, [](auto& s) { s.push(u"b"_s); },
          [](auto& s) { s.created(customer(u"new"_s)); }},
         u""_s, false, {u"new"_s}},
        {"back pops", false, {[](auto& s) { s.push(u"a"_s); }, [](auto& s) { s.push(u"b"_s); },
                              [](auto& s) { s.popTo(1); }}, u""_s, false, {u"a"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case, so no selection, path or call state carries over from
        // the one before.
        CustomersController s;
        s.attach(service, nullptr);
        Paged<Customer> first;
        first.data = {customer(u"a"_s), customer(u"b"_s)};
        first.total = 2;
        s.model()->startReload();
        // The service is shared with the fixture's controller, whose own load was recorded first.
        // The newest call is therefore the one to answer, not the first customers call.
        MemoryCustomerService::reply(*service->calls.last(), first);
        // The layout is set before the steps run, because created() selects the customer when wide
        // and puts it on the path when stacked.
        s.setWide(c.wide);
        for (const Step& step : c.steps)
            step(s);
        EXPECT_EQ(s.selectedId(), c.selected);
        EXPECT_EQ(s.showCalls(), c.calls);
        EXPECT_EQ(s.pathIds(), c.path);
    }
}

TEST_F(CustomersControllerTest, ACreatedCustomerGoesFirstOnceEvenWhenListed)
{
    state->created(customer(u"new"_s));
    // b is in the list already, so it is not added again and keeps its place: new, a, b rather
    // than b, new, a.
    state->created(customer(u"b"_s));
    EXPECT_EQ(listed(), (QStringList{u"new"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(state->selectedId(), u"b"_s) << "a listed customer is still shown";
}

TEST_F(CustomersControllerTest, APendingCallOpensTheCallsOncePerIdAndIsCleared)
{
    state->select(u"a"_s);
    // The controller reacts inside the setter: no events are processed between this line and the
    // checks.
    router.setPendingCallId(u"call-1"_s);
    EXPECT_TRUE(state->showCalls());
    EXPECT_FALSE(state->hasSelection());
    EXPECT_EQ(router.pendingCallId(), std::nullopt);

    state->select(u"b"_s);
    EXPECT_FALSE(state->showCalls());
    // The first opening cleared the router's id, so setting the same id is a change again.
    router.setPendingCallId(u"call-1"_s);
    EXPECT_TRUE(state->showCalls()) << "the same id again opens again";
    EXPECT_EQ(router.pendingCallId(), std::nullopt);

    // A call opened before the screen was made is answered when it comes.
    PushRouter early(nullptr);
    early.setPendingCallId(u"call-2"_s);
    CustomersController later;
    // The id was set before anyone listened, so attach has to look at the value already there
    // instead of waiting for a change.
    later.attach(service, &early);
    EXPECT_TRUE(later.showCalls());
    EXPECT_EQ(early.pendingCallId(), std::nullopt);
}

TEST_F(CustomersControllerTest, PermissionGatesFollowThePermissions)
{
    // A true first member grants all three rights with an empty list. Otherwise the listed names
    // decide, and contacts:manage alone gives no right to view.
    const struct {
        PermissionSet permissions;
        bool view, manage, calls;
    } cases[] = {
        {{}, false, false, false},
        {{true, {}}, true, true, true},
        {{false, {u"contacts:manage"_s}}, false, true, false},
        {{false, {u"contacts:view"_s, u"inbox:view"_s}}, true, false, true},
    };
    for (const auto& c : cases) {
        // Each set replaces the one before it: after the row that grants everything, the next one
        // has to take view and calls away again.
        state->setPermissions(c.permissions);
        EXPECT_EQ(state->canView(), c.view);
        EXPECT_EQ(state->canManage(), c.manage);
        EXPECT_EQ(state->canCalls(), c.calls);
    }
}

TEST_F(CustomersControllerTest, ThePickerStartsFromTheListedLabelsAndItsSaveReachesTheList)
{
    state->startTagging(u"a"_s);
    LabelPicker* picker = state->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), u"Khách a"_s);
    EXPECT_EQ(picker->selected(), QStringList{u"vip"_s});

    // The list shows the toggled label at once, before the service has answered.
    picker->toggle(u"party"_s);
    EXPECT_EQ(state->model()->customers().first().labelIds, (QStringList{u"vip"_s, u"party"_s}));
    auto& save = service->nth(u"setCustomerLabels"_s);
    EXPECT_EQ(save.id, u"a"_s);
    // A refused save undoes the change in both places, the picker's selection and the row's
    // labels, and the server's message goes to the picker.
    MemoryCustomerService::fail(save, APIError(403, u"Bạn không có quyền"_s));
    EXPECT_EQ(picker->selected(), QStringList{u"vip"_s});
    EXPECT_EQ(picker->errorText(), u"Bạn không có quyền"_s);
    EXPECT_EQ(state->model()->customers().first().labelIds, QStringList{u"vip"_s}) << "the row's chips come back";

    // Closing the sheet mid-save: the save ends on the screen, the list keeps its result.
    picker->toggle(u"party"_s);
    state->endTagging();
    // Delivers the deletions that closing may have put off, so that the reply below arrives after
    // them. No event loop runs between these lines to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Index 1 is the second save, the first being the one that failed above.
    MemoryCustomerService::reply(service->nth(u"setCustomerLabels"_s, 1));
    EXPECT_EQ(state->model()->customers().first().labelIds, (QStringList{u"vip"_s, u"party"_s}));
}

TEST_F(CustomersControllerTest, TheNewCustomerFormSendsCleanValuesAndKeepsInputOnFailure)
{
    // Has to exist before the save that fails, or the report would not be captured.
    fakes::ReportCapture reports;
    state->setWide(true);
    state->startNewCustomer();
    NewCustomerEditor* form = state->newCustomer();
    ASSERT_TRUE(form);
    // The limits are checked on cleaned text: 100 characters pass, 101 fail, and spaces around the
    // e-mail do no harm. The last row has to stay a valid one, because its name and e-mail are
    // still in the form when it is saved below.
    const struct {
        QString name, email;
        bool valid;
    } inputs[] = {
        {u""_s, u""_s, false},
        {u"   "_s, u""_s, false},
        {QString(100, u'x'), u""_s, true},
        {QString(101, u'x'), u""_s, false},
        {u"Lan"_s, u"lan.gmail.com"_s, false},
        {u"Lan"_s, u"lan@gmail"_s, false},
        {u"Lan"_s, u"lan @gmail.com"_s, false},
        {u"  Chị   Lan "_s, u" lan@gmail.com "_s, true},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name.toStdString() + " / " + input.email.toStdString());
        form->setName(input.name);
        form->setEmail(input.email);
        EXPECT_EQ(form->valid(), input.valid);
    }
    // Phone and address hold only white space, so the request carries no value for either instead
    // of an empty text.
    form->setPhone(u"   "_s);
    form->setAddress(u" \n "_s);
    form->setNotes(u"Giao sáng"_s);

    form->save();
    EXPECT_TRUE(form->saving());
    auto& first = service->nth(u"createCustomer"_s);
    // The recorded call keeps the name in its id field, cleaned: "  Chị   Lan " arrives as "Chị
    // Lan".
    EXPECT_EQ(first.id, u"Chị Lan"_s);
    EXPECT_EQ(first.texts, (QList<std::optional<QString>>{std::nullopt, u"lan@gmail.com"_s, u"Giao sáng"_s,
                                                          std::nullopt}));
    MemoryCustomerService::fail(first, APIError(500, u"Lỗi máy chủ (500)"_s));
    EXPECT_FALSE(form->saving());
    EXPECT_EQ(form->errorText(), u"Lỗi máy chủ (500)"_s);
    // Only the request gets the cleaned name. The form keeps the text as typed, so the user can go
    // on from it after a failure.
    EXPECT_EQ(form->name(), u"  Chị   Lan "_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_TRUE(reports.entries().first().message.startsWith(u"NewCustomerEditor.save"_s));

    // "Hủy" during the next save: the customer still lands, first and selected.
    QStringList order;
    // Both signals write to one list, which records their order and how often each one came.
    QObject::connect(form, &NewCustomerEditor::closeRequested, [&] { order.append(u"close"_s); });
    QObject::connect(state.get(), &CustomersController::selectedChanged, [&] { order.append(u"selected"_s); });
    form->save();
    EXPECT_FALSE(form->hasError()) << "the next attempt hides the message";
    MemoryCustomerService::reply(service->nth(u"createCustomer"_s, 1), customer(u"new"_s));
    // The form asks to close before the new customer is selected, and each signal comes exactly
    // once.
    EXPECT_EQ(order, (QStringList{u"close"_s, u"selected"_s}));
    EXPECT_EQ(listed().first(), u"new"_s);
    EXPECT_EQ(state->selectedId(), u"new"_s);
}

TEST_F(CustomersControllerTest, ACreateOutlivesTheClosedSheet)
{
    // When stacked, the created customer shows up in the path, which is what the last check reads.
    state->setWide(false);
    state->startNewCustomer();
    state->newCustomer()->setName(u"Lan"_s);
    state->newCustomer()->save();
    state->endNewCustomer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state->newCustomer(), nullptr);
    // The form has gone by now, so the result has to reach the controller without it.
    MemoryCustomerService::reply(service->nth(u"createCustomer"_s), customer(u"new"_s));
    EXPECT_EQ(state->pathIds(), QStringList{u"new"_s});
}
