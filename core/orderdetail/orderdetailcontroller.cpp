#include "orderdetailcontroller.h"

#include "orderdetailrows.h"

#include "customers/apicustomerservice.h"
#include "foundation/clock.h"
#include "foundation/error.h"
#include "identity/browseropener.h"
#include "orders/apiorderpaymentservice.h"
#include "orders/orderendpoints.h"
#include "orders/orderpaymentviewmodel.h"
#include "orders/orderstatuscatalog.h"
#include "orders/ordersviewmodel.h"
#include "printing/receiptprinter.h"
#include "workspace/workspacecontext.h"
#include "shipping/apishippingservice.h"
#include "shipping/customeraddress.h"
#include "shipping/shiporderviewmodel.h"
#include "shipping/shippingendpoints.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QCoro::Task<std::optional<QString>> addressOf(QPointer<WorkspaceContext> session, std::optional<QString> customerId)
{
    if (!session)
        co_return std::nullopt;
    APICustomerService customers(session->api());
    co_return co_await CustomerAddress::load(std::move(customerId), customers);
}

} // namespace

OrderDetailController::OrderDetailController(QObject* parent) : QObject(parent) {}

OrderDetailController::~OrderDetailController()
{
    // Both models use the services below, which go first as members.
    delete m_shipModel.data();
    delete m_payment;
}

void OrderDetailController::attach(WorkspaceContext& session, ReceiptPrinter& printer, BrowserOpener* browser)
{
    if (m_session)
        return;
    m_session = &session;
    m_printer = &printer;
    m_browser = browser;
    m_shipping = std::make_unique<APIShippingService>(session.api());
    m_paymentService = std::make_unique<APIOrderPaymentService>(session.api());
    connect(&session, &WorkspaceContext::permissionsChanged, this, [this] {
        Q_EMIT permissionsChanged();
        Q_EMIT shippingChanged();
    });
    connect(&printer, &ReceiptPrinter::printingChanged, this, &OrderDetailController::printingChanged);
    Q_EMIT permissionsChanged();
    Q_EMIT shippingChanged();
    Q_EMIT printingChanged();
}

void OrderDetailController::setList(OrdersViewModel* list)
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
    OrderDetail order;
    order.id = id;
    setOrder(order);
    takeListedCopy();
}

void OrderDetailController::takeListedCopy()
{
    if (!m_list)
        return;
    for (const OrderDetail& listed : m_list->orders()->orders()) {
        if (listed.id == m_order.id) {
            setOrder(listed);
            return;
        }
    }
}

void OrderDetailController::setOrder(const OrderDetail& order)
{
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

QVariantMap OrderDetailController::rows() const
{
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
    APIClient& api = m_session->api();
    // Opened by id alone (no listed copy): the order comes first, for the customer its address belongs to.
    const bool copyless = m_order.orderNumber.isEmpty();
    if (copyless)
        co_await loadFreshCopy();
    if (canManage()) {
        QList<ShippingOption> options;
        try {
            options = co_await shippingapi::shippingOptions(api);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception&) {
        }
        setShipOptions(options);
    }
    APICustomerService customers(api);
    setCustomerAddress(co_await CustomerAddress::load(m_order.customerId, customers));
    if (!copyless)
        co_await loadFreshCopy();
}

QCoro::Task<> OrderDetailController::loadFreshCopy()
{
    // A copy asked for before a change made here (a status, a shipment, a payment) can come back after it:
    // it is older than what the screen shows, so it is dropped.
    const quint64 revision = m_orderRevision;
    try {
        OrderDetail fresh = co_await orderapi::order(m_session->api(), m_order.id);
        if (m_orderRevision == revision)
            setOrder(fresh);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
}

QCoro::Task<> OrderDetailController::changeStatus(OrderStatus status)
{
    const QPointer<OrdersViewModel> list = m_list;
    if (!list)
        co_return;
    const QPointer<OrderDetailController> self(this);
    setBusy(true);
    const std::optional<OrderDetail> updated = co_await list->changeStatus(m_order, std::move(status));
    if (!self)
        co_return;
    if (updated) {
        setOrder(*updated);
    } else if (list) {
        setError(list->errorMessage());
        list->setErrorMessage(std::nullopt);
    }
    setBusy(false);
}

QCoro::Task<> OrderDetailController::printOrder()
{
    const QPointer<ReceiptPrinter> printer = m_printer;
    if (!printer)
        co_return;
    const std::optional<Workspace> workspace = m_session ? m_session->workspace() : std::nullopt;
    printer->use(workspace ? std::optional(workspace->id) : std::nullopt, workspace ? workspace->name : QString());
    const QPointer<OrderDetailController> self(this);
    const ReceiptPrinter::PrintOutcome outcome = co_await printer->print(m_order);
    if (!self)
        co_return;
    switch (outcome) {
    case ReceiptPrinter::PrintOutcome::Sent:
        setPrintNote(u"Đã gửi hóa đơn "_s + m_order.orderNumber + u" tới máy in."_s);
        break;
    case ReceiptPrinter::PrintOutcome::Failed:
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
    if (!m_session)
        co_return;
    const QPointer<OrderDetailController> self(this);
    const QPointer<OrdersViewModel> list = m_list;
    APIClient& api = m_session->api();
    setBusy(true);
    try {
        const OrderDetail updated = co_await shippingapi::cancelShipping(api, m_order.id);
        if (self)
            setOrder(updated);
        if (list)
            list->startReload();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        if (self)
            setError(describeException(error));
    }
    if (self)
        setBusy(false);
}

void OrderDetailController::shipped(const OrderDetail& updated)
{
    setOrder(updated);
    if (m_list)
        m_list->startReload();
}

void OrderDetailController::start()
{
    if (m_started || !m_session)
        return;
    m_started = true;
    // The list may have been given after the id.
    if (m_order.orderNumber.isEmpty())
        takeListedCopy();
    m_payment = new OrderPaymentViewModel(*m_paymentService, m_order, this);
    connect(m_payment, &OrderPaymentViewModel::orderChanged, this, [this] {
        if (m_payment->order() != m_order)
            setOrder(m_payment->order());
    });
    Q_EMIT paymentChanged();
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void OrderDetailController::startChangeStatus(const QString& key)
{
    if (!m_list || m_busy)
        return;
    OrderStatus status;
    status.key = key;
    status.name = key;
    if (m_catalog) {
        if (std::optional<OrderStatus> known = m_catalog->status(key))
            status = *known;
    }
    const QPointer<OrderDetailController> self(this);
    launch([self, status]() -> QCoro::Task<> {
        if (self)
            co_await self->changeStatus(status);
    });
}

void OrderDetailController::startPrint()
{
    const QPointer<OrderDetailController> self(this);
    launch([self]() -> QCoro::Task<> {
        if (self)
            co_await self->printOrder();
    });
}

void OrderDetailController::startCancelShipping()
{
    if (m_busy)
        return;
    const QPointer<OrderDetailController> self(this);
    launch([self]() -> QCoro::Task<> {
        if (self)
            co_await self->cancelShipping();
    });
}

ShipOrderViewModel* OrderDetailController::makeShipModel()
{
    if (!m_shipping)
        return nullptr;
    delete m_shipModel.data();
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
    return !address.isEmpty() && m_browser->open(QUrl(address));
}

void OrderDetailController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OrderDetailController::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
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
    m_shipOptions = std::move(options);
    Q_EMIT shippingChanged();
}

void OrderDetailController::launch(std::function<QCoro::Task<>()> work)
{
    if (m_session)
        m_session->launch(std::move(work));
    else
        m_scope.launch(std::move(work));
}

} // namespace marovelle
