// One order's detail screen state against the fake service: the load's three requests, the status change
// through the order service with the list it was opened from taking the changed order in place, the print
// notes, the shipment cancellation, and work that ends after the screen has gone.
#include "fakes/reportcapture.h"
#include "orderdetail/ordercustomerloader.h"
#include "orderdetail/orderdetailcontroller.h"
#include "foundation/cancellation.h"
#include "orders/apiorderlistservice.h"
#include "orders/ordersviewmodel.h"
#include "printing/receiptprinter.h"
#include "session/sessiontestfixture.h"

#include <QScopeGuard>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
using fakes::FakeReply;

namespace {

// Builds the body of order "o-1" with the given status. The rest is fixed: 3 × 25000 matches the
// total of 75000, order number 123 turns up again in the print note, and customer "c-1" is what
// makes the load ask for a customer. The extra text is spliced in just before the closing brace,
// so it must begin with a comma, as the shipment cases do.
QByteArray orderJson(const QByteArray& status, const QByteArray& extra = {})
{
    return R"({"id":"o-1","order_number":"123","status":")" + status
           + R"(","total":75000,"customer_id":"c-1","line_items":[{"product_name_snapshot":"Bánh mì",)"
             R"("unit_price_snapshot":25000,"quantity":3}])"
           + extra + "}";
}

// A printer whose outcome the test chooses.
class ScriptedPrinter final : public ReceiptPrinter {
public:
    // Keeps what the controller passes, so PrintNotes can check that the printer was pointed at
    // the session's workspace exactly once per print.
    void use(std::optional<QString> workspaceId, QString name) override { used.append({workspaceId, name}); }
    // Finishes without suspending. The outcome and the error are set independently of each other,
    // so a test can pair Busy with an error text and see which of the two the controller goes by.
    QCoro::Task<PrintOutcome> print(OrderDetail order) override
    {
        printed.append(order.id);
        // Copied only when a print runs: until then lastError() is empty, whatever text the test
        // has put into the public field.
        m_error = error;
        co_return outcome;
    }
    // Fixed at false, so the busy case reaches the controller through the outcome of print() and
    // not through this flag.
    bool isPrinting() const override { return false; }
    std::optional<QString> lastError() const override { return m_error; }

    PrintOutcome outcome = PrintOutcome::Sent;
    std::optional<QString> error;
    QList<QPair<std::optional<QString>, QString>> used;
    QStringList printed;

private:
    std::optional<QString> m_error;
};

// Signs in, fills a real list view model from the fake service and lets each test open a detail
// from it. The listed copy of the order is "pending" and the single copy is "confirmed", so the
// status alone tells which reply the detail is showing.
class OrderDetailControllerTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        service.on("GET", u"/api/orders"_s, FakeReply::json(R"({"orders":[)" + orderJson("pending") + R"(],"total":1})"));
        service.on("GET", u"/api/orders/o-1"_s, FakeReply::json(orderJson("confirmed")));
        service.on("GET", u"/api/shipping/options"_s,
                   FakeReply::json(R"([{"id":"ch-1","name":"Ahamove","provider":"ahamove"}])"));
        service.on("GET", u"/api/customers/c-1"_s,
                   FakeReply::json(R"({"id":"c-1","name":"Lan","address":"12 Hàng Bạc","conversations":[]})"));
        service.on("GET", u"/api/customer-fields"_s, FakeReply::json("[]"));
        // A fatal assertion inside a helper returns only from that helper. This wrapper stops
        // SetUp too, before the list is built on a session that did not sign in.
        ASSERT_NO_FATAL_FAILURE(signInToWorkspace());
        listService = std::make_unique<APIOrderListService>(session->api());
        list = std::make_unique<OrdersViewModel>(*listService, clock);
        await(list->reload());
        // The tests read row 0 as order "o-1", so they start from a list known to hold exactly
        // that one order.
        ASSERT_EQ(list->orders()->count(), 1);
    }
    // The controller goes before the list it was given, and both go while the session and the fake
    // service still stand. Events already posted then get their turn before the base class takes
    // the rest down.
    void TearDown() override
    {
        controller.reset();
        list.reset();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
    }

    // A detail of "o-1" opened from the list, its load finished.
    void open(ReceiptPrinter& printer)
    {
        // Replies that a test wants the load to see must be registered before this call, because
        // the load runs to its end here. Session, printer, list and order id are all set before
        // load(). An earlier controller is destroyed by the assignment, only after the new one has
        // been built.
        controller = std::make_unique<OrderDetailController>();
        controller->attach(*session, printer, nullptr);
        controller->setList(list.get());
        controller->setOrderId(u"o-1"_s);
        await(controller->load());
    }

    // Takes away "orders:manage" by selecting the team workspace after its member list lost the group.
    void withoutManage()
    {
        // The wildcard lets this reply answer for whichever workspace id is asked about. The
        // member keeps "orders:view" and has no groups, so the manage right can come from neither
        // place.
        service.on("GET", u"/api/workspaces/*/members"_s,
                   FakeReply::json(R"([{"id":"m-2","user":{"id":"u-lan"},"permissions":["orders:view"],"groups":[]}])"));
        for (const Workspace& workspace : session->workspaces()) {
            if (workspace.id == fakes::CoreReplies::teamWorkspaceId())
                await(session->select(workspace));
        }
        // Also catches the case where the loop found no team workspace and therefore selected
        // nothing.
        ASSERT_FALSE(session->permissions().can(u"orders:manage"));
    }

    // Position of the first GET with exactly this path in the order the service received the
    // requests, or -1 if there was none. The match is on the whole path, so "/api/orders" does not
    // find "/api/orders/o-1".
    int indexOf(const QString& path) const
    {
        const auto& requests = service.requests();
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].method == "GET" && QString::fromUtf8(requests[i].path) == path)
                return i;
        }
        return -1;
    }

    // The view model is built on a reference to this service. Members are destroyed in reverse
    // order, so declaring the service first keeps it alive longer than the list.
    std::unique_ptr<APIOrderListService> listService;
    std::unique_ptr<OrdersViewModel> list;
    std::unique_ptr<OrderDetailController> controller;
    // Handed to attach() by reference wherever printing is not the point. PrintNotes also uses it
    // for the note shown when no printer has been added.
    NoReceiptPrinter noPrinter;
};

} // namespace

// The customer and the customer fields must both fall between the channels and the fresh order.
// Their order relative to each other is left open.
TEST_F(OrderDetailControllerTest, LoadAsksChannelsThenTheCustomerThenAFreshOrder)
{
    open(noPrinter);
    const int channels = indexOf(u"/api/shipping/options"_s);
    const int customer = indexOf(u"/api/customers/c-1"_s);
    const int fields = indexOf(u"/api/customer-fields"_s);
    const int order = indexOf(u"/api/orders/o-1"_s);
    // A request that was never made has index -1, which would slip through a bare less-than check.
    // With channels at 0 or above, the chain channels < customer < order and channels < fields
    // proves that the other three were made as well.
    ASSERT_GE(channels, 0);
    EXPECT_LT(channels, customer);
    EXPECT_LT(channels, fields);
    EXPECT_LT(customer, order);
    EXPECT_LT(fields, order);
    EXPECT_EQ(controller->shipOptions().size(), 1);
    EXPECT_EQ(controller->customerAddress(), u"12 Hàng Bạc"_s);
    EXPECT_EQ(controller->order().status, u"confirmed"_s) << "the fresh copy replaces the listed one";
    EXPECT_TRUE(controller->canShip());
}

// The right is taken away before the detail opens, because the load is what decides whether to ask
// for channels. The channel reply is still registered, so a count of 0 means the controller did
// not ask.
TEST_F(OrderDetailControllerTest, WithoutTheManageRightNoChannelsAreAsked)
{
    withoutManage();
    open(noPrinter);
    EXPECT_EQ(service.requestsTo("GET", u"/api/shipping/options"_s).size(), 0);
    EXPECT_FALSE(controller->canShip());
    EXPECT_FALSE(controller->canManage());
}

// Three changes in a row on one controller: the same status, an accepted one and a refused one.
// The count of list requests is taken once after opening and must stay the same through all three.
TEST_F(OrderDetailControllerTest, StatusChangeGoesThroughTheServiceAndTheListTakesItInPlace)
{
    open(noPrinter);
    QSignalSpy busy(controller.get(), &OrderDetailController::busyChanged);
    const auto listsBefore = service.requestsTo("GET", u"/api/orders"_s).size();

    OrderStatus same;
    same.key = controller->order().status;
    await(controller->changeStatus(same));
    EXPECT_EQ(service.requestsTo("PATCH", u"/api/orders/o-1/status"_s).size(), 0) << "the same status sends nothing";
    // Busy goes on and off again even when nothing is sent, which makes two signals.
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(service.requestsTo("GET", u"/api/orders"_s).size(), listsBefore) << "nor reloads the list";

    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")));
    OrderStatus done;
    done.key = u"done"_s;
    await(controller->changeStatus(done));
    EXPECT_EQ(controller->order().status, u"done"_s);
    const auto patches = service.requestsTo("PATCH", u"/api/orders/o-1/status"_s);
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0].jsonBody().value(u"status"_s).toString(), u"done"_s);
    // Compares the whole order and not just its status, so a row patched with the new status but
    // otherwise stale would fail here.
    EXPECT_EQ(list->orders()->orders().value(0), controller->order()) << "the list row is the changed order";
    EXPECT_EQ(service.requestsTo("GET", u"/api/orders"_s).size(), listsBefore) << "without a reload";
    EXPECT_FALSE(controller->hasError());

    // Registering the route again replaces the earlier reply, so the next PATCH is refused with
    // the server's own message.
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(403, R"({"message":"Không có quyền"})"));
    OrderStatus other;
    other.key = u"pending"_s;
    await(controller->changeStatus(other));
    EXPECT_EQ(controller->order().status, u"done"_s);
    EXPECT_EQ(controller->errorText(), u"Không có quyền"_s);
    EXPECT_FALSE(list->hasError()) << "the message moves to the detail";
    EXPECT_EQ(list->orders()->orders().value(0).status, u"done"_s) << "a failed change leaves the list";
    EXPECT_EQ(service.requestsTo("GET", u"/api/orders"_s).size(), listsBefore);
    EXPECT_FALSE(controller->busy());
}

// The order is listed under the "pending" filter and becomes "done", so it no longer fits. The row
// has to go and the total has to fall from 1 to 0 without asking the server again.
TEST_F(OrderDetailControllerTest, AnOrderChangedToAnotherStatusLeavesAFilteredList)
{
    list->setStatus(OrderStatus::pending);
    await(list->reload());
    ASSERT_EQ(list->orders()->count(), 1);
    open(noPrinter);
    // Taken after the filtered reload, so only requests caused by the status change could raise
    // the count.
    const auto listsBefore = service.requestsTo("GET", u"/api/orders"_s).size();
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")));
    OrderStatus done;
    done.key = u"done"_s;
    await(controller->changeStatus(done));
    EXPECT_EQ(list->orders()->count(), 0);
    EXPECT_EQ(list->total(), 0);
    EXPECT_EQ(service.requestsTo("GET", u"/api/orders"_s).size(), listsBefore);
}

// Sets up the controller by hand, because open() waits for the load to end and this test needs the
// load still waiting while the status changes.
TEST_F(OrderDetailControllerTest, AFreshCopyAskedBeforeAStatusChangeDoesNotUndoIt)
{
    controller = std::make_unique<OrderDetailController>();
    controller->attach(*session, noPrinter, nullptr);
    controller->setList(list.get());
    controller->setOrderId(u"o-1"_s);
    fakes::ReplyGate gate;
    service.on("GET", u"/api/orders/o-1"_s, FakeReply::json(orderJson("confirmed")).heldBy(gate));
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")));
    bool loaded = false;
    // The lambda has a name because its coroutine reaches the captures through the lambda object,
    // which must therefore live until the load has ended.
    auto load = [&]() -> QCoro::Task<> {
        co_await controller->load();
        loaded = true;
    };
    // A QCoro task starts running at once, so the load goes on up to its held order request while
    // the test carries on.
    auto running = load();
    // Makes sure the order was asked for before the PATCH is sent. Otherwise the "confirmed" copy
    // would not be the older one.
    ASSERT_TRUE(gate.waitForArrivals(1));
    OrderStatus done;
    done.key = u"done"_s;
    await(controller->changeStatus(done));
    ASSERT_EQ(controller->order().status, u"done"_s);
    gate.release();
    // The check below means something only once the load has ended and the late copy has had its
    // chance to overwrite the order.
    ASSERT_TRUE(spinUntil([&] { return loaded; }));
    EXPECT_EQ(controller->order().status, u"done"_s) << "the older copy came back last and is dropped";
}

// Runs each outcome through a new controller and printer. Only a failed print shows the printer's
// own text. Sent names the order number, while Busy falls back to the general note even though an
// error is present.
TEST_F(OrderDetailControllerTest, PrintNotes)
{
    using Outcome = ReceiptPrinter::PrintOutcome;
    struct Case {
        const char* name;
        Outcome outcome;
        // What lastError() returns after the print; no value means the printer gave no text.
        std::optional<QString> storeError;
        QString note;
    };
    const Case cases[] = {
        {"sent", Outcome::Sent, std::nullopt, u"Đã gửi hóa đơn 123 tới máy in."_s},
        {"failed", Outcome::Failed, u"Không kết nối được máy in"_s, u"Không kết nối được máy in"_s},
        {"failed without text", Outcome::Failed, std::nullopt, u"Không in được."_s},
        {"busy with an older error", Outcome::Busy, u"lỗi cũ"_s, u"Không in được."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrinter printer;
        printer.outcome = c.outcome;
        printer.error = c.storeError;
        open(printer);
        await(controller->printOrder());
        EXPECT_EQ(controller->printNote(), c.note);
        // Fatal, because the next lines index the entry.
        ASSERT_EQ(printer.used.size(), 1);
        EXPECT_EQ(printer.used[0].first, session->workspaceId());
        EXPECT_EQ(printer.used[0].second, session->workspace()->name);
        // The controller was given this printer by reference, and the printer ends with the loop
        // body, so the controller has to go first.
        controller.reset();
    }

    open(noPrinter);
    await(controller->printOrder());
    EXPECT_EQ(controller->printNote(), u"Chưa thêm máy in. Vào Hồ sơ → Máy in để thêm."_s);
}

// One shipment goes through a refused cancellation and then an accepted one. The order reply is
// replaced before opening, so the load brings in a shipment that is "delivering": it can be
// cancelled and blocks a new booking.
TEST_F(OrderDetailControllerTest, CancellingTheShipmentReplacesTheOrderAndReloadsTheList)
{
    service.on("GET", u"/api/orders/o-1"_s,
               FakeReply::json(orderJson("confirmed", R"(,"shipping":{"carrier":"Ahamove","state":"delivering","channel_id":"ch-1"})")));
    open(noPrinter);
    EXPECT_TRUE(controller->canCancelShipping());
    EXPECT_FALSE(controller->canShip());

    service.on("POST", u"/api/shipping/orders/o-1/cancel"_s, FakeReply::json(403, R"({"message":"Không được huỷ"})"));
    await(controller->cancelShipping());
    EXPECT_EQ(controller->errorText(), u"Không được huỷ"_s);
    // The refusal leaves the shipment as it was, so cancelling can be tried again below.
    EXPECT_EQ(controller->order().shipping->state, u"delivering"_s);
    EXPECT_FALSE(controller->busy());

    const auto listsBefore = service.requestsTo("GET", u"/api/orders"_s).size();
    service.on("POST", u"/api/shipping/orders/o-1/cancel"_s,
               FakeReply::json(orderJson("confirmed", R"(,"shipping":{"carrier":"Ahamove","state":"cancelled","channel_id":"ch-1"})")));
    await(controller->cancelShipping());
    EXPECT_EQ(controller->order().shipping->state, u"cancelled"_s);
    EXPECT_FALSE(controller->canCancelShipping());
    EXPECT_TRUE(controller->canShip()) << "a cancelled shipment can be booked again";
    // The list request need not have gone out by the time cancelShipping() returns, so the test
    // spins until the count rises instead of comparing it at once.
    EXPECT_TRUE(spinUntil([&] { return service.requestsTo("GET", u"/api/orders"_s).size() > listsBefore; }));
}

// The status change has to outlive the controller that started it. The pass that drops the list
// comes second, because both passes open the detail from that list and it is not built again.
TEST_F(OrderDetailControllerTest, AStatusChangeEndsAfterTheScreenAndTheListAreGone)
{
    for (const bool listGoes : {false, true}) {
        SCOPED_TRACE(listGoes ? "the list goes too" : "the list stays");
        open(noPrinter);
        fakes::ReplyGate gate;
        service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")).heldBy(gate));
        // Forgets the path recorded by the first pass, which would otherwise end the wait of the
        // second pass before its own reply arrives.
        finished.clear();
        controller->setCatalogObject(nullptr);
        // Started without a task to await, which leaves the test free to destroy the controller
        // while the request is open.
        controller->startChangeStatus(u"done"_s);
        // Dropping the controller any earlier could come before the request was sent, and the
        // reply would then have nothing to outlive.
        ASSERT_TRUE(gate.waitForArrivals(1));
        controller.reset();
        if (listGoes)
            list.reset();
        gate.release();
        // The session's work takes the reply; nothing it would write to is still there (the sanitizers would say).
        EXPECT_TRUE(spinUntil([&] { return finished.contains(u"/api/orders/o-1/status"_s); }));
        // Lets work queued by the finished reply run, so that a late write to the destroyed
        // objects would happen inside this pass.
        QCoreApplication::processEvents();
        if (list)
            EXPECT_TRUE(spinUntil([&] { return list->orders()->orders().value(0).status == u"done"_s; }))
                << "the list still takes the change";
    }
}

// Cancelling must leave no trace: no new status, no error text, no report, no list request and no
// busy state left on. The last step repeats the change to show that the controller still works.
TEST_F(OrderDetailControllerTest, ACancelledStatusChangeChangesNothingAndReportsNothing)
{
    open(noPrinter);
    const auto listsBefore = service.requestsTo("GET", u"/api/orders"_s).size();
    fakes::ReplyGate gate;
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")).heldBy(gate));
    fakes::ReportCapture reports;
    OrderStatus done;
    done.key = u"done"_s;
    // Two flags tell the ways out apart. The guard sets this one however the coroutine ends, while
    // the other is set only if changeStatus() returns normally.
    bool ended = false;
    bool returned = false;
    {
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            const auto end = qScopeGuard([&] { ended = true; });
            co_await controller->changeStatus(done);
            returned = true;
        });
        ASSERT_TRUE(gate.waitForArrivals(1));
        scope.cancel();
        ASSERT_TRUE(spinUntil([&] { return ended; }));
    }
    // Let go only after the cancelled work has ended, so the "done" reply comes too late to be
    // taken.
    gate.release();
    EXPECT_FALSE(returned);
    EXPECT_EQ(controller->order().status, u"confirmed"_s);
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
    EXPECT_EQ(service.requestsTo("GET", u"/api/orders"_s).size(), listsBefore) << "the list is not reloaded";

    // Replaces the held reply with one that answers at once.
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(orderJson("done")));
    await(controller->changeStatus(done));
    EXPECT_EQ(controller->order().status, u"done"_s) << "the same change then goes through";
}

// Drives the customer loader by itself, with just a session and a customer id. Label "l1" comes
// twice, as "VIP" and "Khác": the chooser ends up with 2 entries and "l1" keeps the name "VIP".
TEST_F(OrderDetailControllerTest, TheOrderCustomerKeepsTheFirstOfRepeatedLabels)
{
    service.on("GET", u"/api/labels"_s,
               FakeReply::json(R"([{"id":"l1","name":"VIP","color":"#ff0000"},{"id":"l1","name":"Khác"},{"id":"l2","name":"Mới"}])"));
    OrderCustomerLoader loader;
    loader.setSessionObject(session.get());
    loader.setCustomerId(u"c-1"_s);
    await(loader.load());
    // Fatal, because the customer is dereferenced on the next line.
    ASSERT_TRUE(loader.loaded());
    EXPECT_EQ(loader.customer()->name, u"Lan"_s);
    EXPECT_EQ(loader.labelChooser()->count(), 2);
    EXPECT_EQ(loader.labelChooser()->byId().value(u"l1"_s).name, u"VIP"_s);

    // A second loader with an unknown id stays unloaded and shows the message from the server's
    // 404.
    service.on("GET", u"/api/customers/c-9"_s, FakeReply::json(404, R"({"message":"Không tìm thấy khách hàng"})"));
    OrderCustomerLoader missing;
    missing.setSessionObject(session.get());
    missing.setCustomerId(u"c-9"_s);
    await(missing.load());
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.errorText(), u"Không tìm thấy khách hàng"_s);
}

// A refused shipment cancellation and a customer that does not load used to be shown only: each is now
// reported once as well.
TEST_F(OrderDetailControllerTest, EveryFailureIsReportedOnceAndShown)
{
    // The cancellation case needs a shipment that is still under way; the other cases are not
    // affected by it.
    service.on("GET", u"/api/orders/o-1"_s,
               FakeReply::json(orderJson("confirmed", R"(,"shipping":{"carrier":"Ahamove","state":"delivering","channel_id":"ch-1"})")));
    service.on("POST", u"/api/shipping/orders/o-1/cancel"_s, FakeReply::json(403, R"({"message":"Không được huỷ"})"));
    service.on("GET", u"/api/customers/c-9"_s, FakeReply::json(404, R"({"message":"Không tìm thấy khách hàng"})"));
    service.on("PATCH", u"/api/orders/o-1/status"_s, FakeReply::json(409, R"({"message":"Đơn đã huỷ"})"));
    // Each row pairs the place named in the report with the text on the screen, so both sides of a
    // failure are checked together.
    const struct {
        const char* operation;
        QString where;
        QString shown;
    } cases[] = {
        {"cancelShipping", u"OrderDetailController.cancelShipping"_s, u"Không được huỷ"_s},
        {"changeStatus", u"OrderDetailController.changeStatus"_s, u"Đơn đã huỷ"_s},
        {"customer", u"OrderCustomerLoader.load"_s, u"Không tìm thấy khách hàng"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        QString shown;
        // A new capture for each case keeps the counts apart. It starts before the screen opens,
        // so a stray report from the load would also break the count of one.
        fakes::ReportCapture reports;
        // Wrapped in std::string because comparing two char pointers would compare addresses and
        // not text.
        if (std::string(c.operation) == "cancelShipping") {
            open(noPrinter);
            await(controller->cancelShipping());
            shown = controller->errorText();
        } else if (std::string(c.operation) == "changeStatus") {
            open(noPrinter);
            OrderStatus done;
            done.key = u"done"_s;
            await(controller->changeStatus(done));
            shown = controller->errorText();
            EXPECT_FALSE(list->hasError()) << "the list shows nothing of it";
        } else {
            OrderCustomerLoader missing;
            missing.setSessionObject(session.get());
            missing.setCustomerId(u"c-9"_s);
            await(missing.load());
            shown = missing.errorText();
        }
        // Fatal, because entry 0 is read next.
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), c.where);
        EXPECT_EQ(shown, c.shown);
    }
}
