/*
 * Keeps one order on screen in step with the services that change it. A caller runs attach()
 * first, then gives the list and the order's id, then calls start(), which builds the payment
 * model and begins the load. Results from the load, a status change, a booking, a cancellation or
 * the payment model come together in setOrder(), which compares, counts a revision and signals.
 * Status changes, prints and cancellations go through launch() into the session's work, while the
 * load belongs to m_load and stops with the screen.
 */
#include "orderdetailcontroller.h"

#include "orderdetailrows.h"

#include "customers/apicustomerservice.h"
#include "foundation/clock.h"
#include "foundation/error.h"
#include "identity/browseropener.h"
#include "orders/apiorderlistservice.h"
#include "orders/apiorderpaymentservice.h"
#include "orders/listedorders.h"
#include "orders/orderstatuscatalog.h"
#include "printing/receiptprinter.h"
#include "workspace/workspacecontext.h"
#include "shipping/apishippingservice.h"
#include "shipping/customeraddress.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Both parameters are taken by value, so the coroutine owns them while it waits, whatever becomes
// of the controller. The session is looked at when the work runs, not when the loader was made.
QCoro::Task<std::optional<QString>> addressOf(QPointer<WorkspaceContext> session, std::optional<QString> customerId)
{
    if (!session)
        co_return std::nullopt;
    // Held in a local, because load() takes the service by reference and is awaited below.
    const std::shared_ptr<CustomerService> customers = makeCustomerService(*session);
    co_return co_await CustomerAddress::load(std::move(customerId), *customers);
}

// Gives null for no list, for a list that is gone and for an object of another kind, so callers
// test the result and skip the list's part.
ListedOrders* listedOrders(QObject* list)
{
    return dynamic_cast<ListedOrders*>(list);
}

} // namespace

OrderDetailController::OrderDetailController(QObject* parent)
    : QObject(parent), m_print(new OrderPrintState(*this))
{
    // OrderPrintState is built with a reference to the controller but no parent, so it is made a
    // child here and is deleted along with it.
    m_print->setParent(this);
    connect(&m_load, &LoadState::busyChanged, this, &OrderDetailController::busyChanged);
    connect(&m_load, &LoadState::errorChanged, this, &OrderDetailController::errorChanged);
}

// Both models are children of this object, and QObject deletes children in its own destructor,
// after the members here are gone. Deleting them in the body puts them ahead of m_shipping and
// m_paymentService. Either pointer may be null, as m_payment is before start(), and deleting null
// does nothing.
OrderDetailController::~OrderDetailController()
{
    // Both models use the services below, which go first as members.
    delete m_shipModel.data();
    delete m_payment;
}

void OrderDetailController::attach(WorkspaceContext& session, ReceiptPrinter& printer, BrowserOpener* browser)
{
    // A second call changes nothing while the first session lives, which also keeps the signals
    // below from being connected twice.
    if (m_session)
        return;
    m_session = &session;
    m_printer = &printer;
    m_browser = browser;
    m_orders = makeOrderListService(session);
    m_shipping = makeShippingService(session);
    m_paymentService = makeOrderPaymentService(session);
    // canShip() and canCancelShipping() both ask canManage() but notify through shippingChanged,
    // so a change of rights has to send the two signals.
    connect(&session, &WorkspaceContext::permissionsChanged, this, [this] {
        Q_EMIT permissionsChanged();
        Q_EMIT shippingChanged();
    });
    connect(&printer, &ReceiptPrinter::printingChanged, this, &OrderDetailController::printingChanged);
    // The getters answered for a missing session and printer until now, so bindings made before
    // attach() must read again.
    Q_EMIT permissionsChanged();
    Q_EMIT shippingChanged();
    Q_EMIT printingChanged();
}

void OrderDetailController::setList(QObject* list)
{
    if (m_list == list)
        return;
    m_list = list;
    Q_EMIT listChanged();
}

QObject* OrderDetailController::catalogObject() const
{
    return m_catalog;
}

void OrderDetailController::setCatalogObject(QObject* catalog)
{
    // An object that is not an OrderStatusCatalog becomes null, the same as giving none.
    auto* typed = qobject_cast<OrderStatusCatalog*>(catalog);
    if (m_catalog == typed)
        return;
    m_catalog = typed;
    Q_EMIT catalogChanged();
}

void OrderDetailController::setOrderId(const QString& id)
{
    // One controller shows one order: the screen makes a new one for another.
    if (m_started || (m_order.id == id && !id.isEmpty()))
        return;
    // A blank order with just the id is set first, since takeListedCopy() looks the order up by
    // m_order.id. Its empty orderNumber then stands for "no copy yet", which start() and load()
    // both test.
    OrderDetail order;
    order.id = id;
    setOrder(order);
    takeListedCopy();
}

void OrderDetailController::takeListedCopy()
{
    if (ListedOrders* list = listedOrders(m_list)) {
        if (std::optional<OrderDetail> listed = list->listed(m_order.id))
            setOrder(*listed);
    }
}

void OrderDetailController::setOrder(const OrderDetail& order)
{
    // An equal order leaves the revision alone, so it does not make loadFreshCopy() drop the copy
    // it is waiting for.
    if (m_order == order)
        return;
    m_order = order;
    ++m_orderRevision;
    Q_EMIT orderChanged();
    Q_EMIT shippingChanged();
    // The payment section keeps its own copy: a reloaded or edited order reaches it, and the order it makes
    // comes back here; both stop once the copies are equal.
    if (m_payment && m_payment->order() != m_order)
        m_payment->refresh(m_order);
}

OrderDetailRows OrderDetailController::rows() const
{
    // Worked out on each read with the current time, because the day label depends on today.
    return orderDetailRows::present(m_order, Clock::system().now());
}

bool OrderDetailController::showsPayment() const
{
    return m_order.status != OrderStatus::cancelled.key && m_order.total > 0;
}

bool OrderDetailController::printing() const
{
    return m_printer && m_printer->isPrinting();
}

bool OrderDetailController::canManage() const
{
    return m_session && m_session->permissions().can(u"orders:manage");
}

bool OrderDetailController::canShip() const
{
    // The channels are empty until load() brings them, so this is false before then even with the
    // manage right.
    return orderDetailRows::canShip(canManage(), !m_shipOptions.isEmpty(), m_order);
}

bool OrderDetailController::canCancelShipping() const
{
    return m_order.shipping && m_order.shipping->canCancel() && canManage();
}

std::optional<QString> OrderDetailController::suggestedAddress() const
{
    return orderDetailRows::suggestedAddress(m_order);
}

QCoro::Task<> OrderDetailController::load()
{
    if (!m_session)
        co_return;
    const std::shared_ptr<CustomerService> customers = makeCustomerService(*m_session);
    // Opened by id alone (no listed copy): the order comes first, for the customer its address belongs to.
    const bool copyless = m_order.orderNumber.isEmpty();
    // The test was made above, before any wait: this call fills in orderNumber, and asking again
    // at the end would fetch the order twice.
    if (copyless)
        co_await loadFreshCopy();
    // Asked after a possible wait, when the session may be gone; canManage() checks for that.
    // Without the right no channels are requested.
    if (canManage()) {
        auto optionsCall = optionally([shipping = m_shipping] { return shipping->shippingOptions(); });
        setShipOptions((co_await std::move(optionsCall)).value_or(QList<ShippingOption>()));
    }
    // Reads customerId as it stands now, which for an order opened by id alone comes from the copy
    // just fetched.
    setCustomerAddress(co_await CustomerAddress::load(m_order.customerId, *customers));
    if (!copyless)
        co_await loadFreshCopy();
}

QCoro::Task<> OrderDetailController::loadFreshCopy()
{
    // A copy asked for before a change made here (a status, a shipment, a payment) can come back after it:
    // it is older than what the screen shows, so it is dropped.
    const quint64 revision = m_orderRevision;
    // The call holds its own share of the service. For example, it leaves at revision 4, a status
    // change makes it 5 meanwhile, and the answer is dropped because 5 is not 4.
    auto orderCall = optionally([orders = m_orders, id = m_order.id] { return orders->order(id); });
    const std::optional<OrderDetail> fresh = co_await std::move(orderCall);
    if (fresh && m_orderRevision == revision)
        setOrder(*fresh);
}

QCoro::Task<> OrderDetailController::changeStatus(OrderStatus status)
{
    if (!m_orders)
        co_return;
    // The list takes the changed order in place, without a reload that would lose its later pages, also
    // when the screen has gone meanwhile.
    auto changeCall = m_load.run(u"OrderDetailController.changeStatus"_s,
                                 [orders = m_orders, list = m_list, order = m_order,
                                  status = std::move(status)]() -> QCoro::Task<OrderDetail> {
                                     // Choosing the status the order already has sends no request
                                     // and leaves the list's row as it is.
                                     if (order.status == status.key)
                                         co_return order;
                                     OrderDetail updated = co_await orders->setOrderStatus(order.id, status);
                                     // The work captures copies and no this, so it can finish
                                     // after the controller. The captured list is a QPointer,
                                     // which is null here if the list has gone.
                                     if (ListedOrders* listed = listedOrders(list))
                                         listed->changed(updated);
                                     co_return updated;
                                 });
    // With no result the shown order stays as it was.
    const std::optional<OrderDetail> updated = co_await std::move(changeCall);
    if (updated)
        setOrder(*updated);
}

QCoro::Task<> OrderDetailController::printOrder()
{
    const QPointer<ReceiptPrinter> printer = m_printer;
    if (!printer)
        co_return;
    // The printer is told the workspace before each print; without one it gets no id and an empty
    // name.
    const std::optional<Workspace> workspace = m_session ? m_session->workspace() : std::nullopt;
    printer->use(workspace ? std::optional(workspace->id) : std::nullopt, workspace ? workspace->name : QString());
    // The printer tells its own failures as an outcome, which the note shows.
    auto printCall = m_load.run(u"OrderDetailController.printOrder"_s,
                                [printer, order = m_order] { return printer->print(order); }, LoadState::Busy::Quiet);
    const std::optional<ReceiptPrinter::PrintOutcome> outcome = co_await std::move(printCall);
    if (!outcome)
        co_return;
    switch (*outcome) {
    case ReceiptPrinter::PrintOutcome::Sent:
        setPrintNote(u"Đã gửi hóa đơn "_s + m_order.orderNumber + u" tới máy in."_s);
        break;
    case ReceiptPrinter::PrintOutcome::Failed:
        // The printer is checked again because it may have gone during the wait; the plain text
        // serves then, and when it has no error of its own.
        setPrintNote(printer && printer->lastError() ? *printer->lastError() : u"Không in được."_s);
        break;
    case ReceiptPrinter::PrintOutcome::Busy:
        // The store's error text belongs to another print.
        setPrintNote(u"Không in được."_s);
        break;
    }
}

QCoro::Task<> OrderDetailController::cancelShipping()
{
    if (!m_shipping)
        co_return;
    // The list reloads even when the screen has gone meanwhile.
    auto cancelCall = m_load.run(u"OrderDetailController.cancelShipping"_s,
                                 [shipping = m_shipping, id = m_order.id, list = m_list]() -> QCoro::Task<OrderDetail> {
                                     // The reload comes after the service's answer, inside the
                                     // work, so a call that throws starts none.
                                     OrderDetail updated = co_await shipping->cancelShipping(id);
                                     if (ListedOrders* listed = listedOrders(list))
                                         listed->startReload();
                                     co_return updated;
                                 });
    const std::optional<OrderDetail> updated = co_await std::move(cancelCall);
    if (updated)
        setOrder(*updated);
}

void OrderDetailController::shipped(const OrderDetail& updated)
{
    setOrder(updated);
    if (ListedOrders* list = listedOrders(m_list))
        list->startReload();
}

void OrderDetailController::start()
{
    // Without a session nothing is marked as started, so start() can be called again after
    // attach().
    if (m_started || !m_session)
        return;
    m_started = true;
    // The list may have been given after the id.
    if (m_order.orderNumber.isEmpty())
        takeListedCopy();
    // Made after the listed copy is taken, so it begins with the fullest order at hand, and before
    // the load, whose fresh copy reaches it through setOrder().
    m_payment = new OrderPaymentViewModel(*m_paymentService, m_order, this);
    connect(m_payment, &OrderPaymentViewModel::orderChanged, this, [this] {
        if (m_payment->order() != m_order)
            setOrder(m_payment->order());
    });
    Q_EMIT paymentChanged();
    // Uses m_load directly instead of launch(), which would let the load run on in the session.
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void OrderDetailController::startChangeStatus(const QString& key)
{
    if (!m_orders || busy())
        return;
    // A key the catalog does not know, or a missing catalog, still gives a usable status with the
    // key as its name.
    OrderStatus status;
    status.key = key;
    status.name = key;
    if (m_catalog) {
        if (std::optional<OrderStatus> known = m_catalog->status(key))
            status = *known;
    }
    launch([this, status]() -> QCoro::Task<> { co_await changeStatus(status); });
}

void OrderDetailController::startPrint()
{
    // No busy() check as in the other two: a print runs quietly, and one that cannot be taken
    // comes back as an outcome with a note.
    launch([this]() -> QCoro::Task<> { co_await printOrder(); });
}

void OrderDetailController::startCancelShipping()
{
    if (busy())
        return;
    launch([this]() -> QCoro::Task<> { co_await cancelShipping(); });
}

ShipOrderViewModel* OrderDetailController::makeShipModel()
{
    if (!m_shipping)
        return nullptr;
    // One sheet model exists at a time. The QPointer is null if the last one has already gone, and
    // the delete then does nothing.
    delete m_shipModel.data();
    // The loader captures the session and the customer's id as they are now, not the controller.
    ShipOrderViewModel::AddressLoader loader = [session = m_session, customerId = m_order.customerId] {
        return addressOf(session, customerId);
    };
    m_shipModel = new ShipOrderViewModel(m_order, *m_shipping, m_shipOptions, suggestedAddress(), std::move(loader), this);
    connect(m_shipModel, &ShipOrderViewModel::shipped, this, &OrderDetailController::shipped);
    return m_shipModel;
}

bool OrderDetailController::openTracking()
{
    if (!m_order.shipping || !m_browser)
        return false;
    const QString address = orderDetailRows::trackingAddress(*m_order.shipping);
    // An empty address stops the test before the browser is asked, so false covers both a refused
    // address and a failed opening.
    return !address.isEmpty() && m_browser->open(QUrl(address));
}

void OrderDetailController::setPrintNote(std::optional<QString> note)
{
    // A repeated note is shown again: the alert was closed in between.
    m_printNote = std::move(note);
    Q_EMIT printNoteChanged();
}

void OrderDetailController::setCustomerAddress(std::optional<QString> address)
{
    if (m_customerAddress == address)
        return;
    m_customerAddress = std::move(address);
    Q_EMIT customerAddressChanged();
}

void OrderDetailController::setShipOptions(QList<ShippingOption> options)
{
    // Signals even for an equal list, unlike setCustomerAddress().
    m_shipOptions = std::move(options);
    Q_EMIT shippingChanged();
}

void OrderDetailController::launch(std::function<QCoro::Task<>()> work)
{
    // The session's work outlives the screen. Without a session the work falls back to this
    // object's own scope and ends with it.
    if (m_session)
        m_session->launch(std::move(work));
    else
        m_load.launch(std::move(work));
}

} // namespace marovelle
