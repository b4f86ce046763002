#pragma once

#include "orderdetailrows.h"
#include "orderpaymentviewmodel.h"
#include "orderprintstate.h"
#include "shiporderviewmodel.h"

#include "orders/orderdetail.h"
#include "orders/orderstatus.h"
#include "shipping/shippingoption.h"

#include "foundation/loadstate.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace marovelle {

class BrowserOpener;
class ListedOrders;
class OrderListService;
class OrderPaymentService;
class OrderStatusCatalog;
class ReceiptPrinter;
class WorkspaceContext;
class ShippingService;

// The state of one order's detail screen: the shown copy of the order (replaced by a status change, the
// fresh copy of the load, a booking and a cancellation), the busy flag of a status change or cancellation,
// the "Có lỗi" and "In hóa đơn" texts, the shipping channels, the customer's address, and what may be done
// with the order (the print's busy flag and note through a face of their own). Every change goes through the
// order and shipping services; the order list the screen was opened from (ListedOrders, the orders screen's
// list view model) lends its copy of the order, takes the order after a status change in place of its row,
// and reloads after a booking or a cancellation.
//
// The status change, the cancellation and the list reload after a booking run in the session's work, not in
// this object's: they end even when the screen has gone, and they write back only while it still exists.
// The load runs in this object's scope and ends with it.
class OrderDetailController : public QObject {
    Q_OBJECT
    // A ListedOrders (the orders screen's OrdersViewModel), or none.
    Q_PROPERTY(QObject* list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(QObject* catalog READ catalogObject WRITE setCatalogObject NOTIFY catalogChanged)
    Q_PROPERTY(QString orderId READ orderId WRITE setOrderId NOTIFY orderChanged)
    Q_PROPERTY(marovelle::OrderDetailRows rows READ rows NOTIFY orderChanged)
    Q_PROPERTY(bool showsPayment READ showsPayment NOTIFY orderChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(marovelle::OrderPrintState* print READ print CONSTANT)
    Q_PROPERTY(QString customerAddress READ customerAddressText NOTIFY customerAddressChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY permissionsChanged)
    Q_PROPERTY(bool canShip READ canShip NOTIFY shippingChanged)
    Q_PROPERTY(bool canCancelShipping READ canCancelShipping NOTIFY shippingChanged)
    Q_PROPERTY(marovelle::OrderPaymentViewModel* payment READ payment NOTIFY paymentChanged)

public:
    explicit OrderDetailController(QObject* parent = nullptr);
    ~OrderDetailController() override;

    // What the screen works with; the session, printer and browser must outlive the controller.
    void attach(WorkspaceContext& session, ReceiptPrinter& printer, BrowserOpener* browser);

    QObject* list() const { return m_list; }
    void setList(QObject* list);
    QObject* catalogObject() const;
    void setCatalogObject(QObject* catalog);
    QString orderId() const { return m_order.id; }
    // The order to show, the list's copy when it holds it (else only the id, until the load).
    void setOrderId(const QString& id);
    const OrderDetail& order() const { return m_order; }
    void setOrder(const OrderDetail& order);

    OrderDetailRows rows() const;
    bool showsPayment() const;
    bool busy() const { return m_load.isBusy(); }
    const std::optional<QString>& error() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    const std::optional<QString>& printNote() const { return m_printNote; }
    QString printNoteText() const { return m_printNote.value_or(QString()); }
    bool hasPrintNote() const { return m_printNote.has_value(); }
    bool printing() const;
    OrderPrintState* print() const { return m_print; }
    const std::optional<QString>& customerAddress() const { return m_customerAddress; }
    QString customerAddressText() const { return m_customerAddress.value_or(QString()); }
    const QList<ShippingOption>& shipOptions() const { return m_shipOptions; }
    bool canManage() const;
    // Manage right, channels, not cancelled, and no shipment still under way.
    bool canShip() const;
    bool canCancelShipping() const;
    std::optional<QString> suggestedAddress() const;
    OrderPaymentViewModel* payment() const { return m_payment; }

    // The screen's load: the shipping channels (with the manage right), the customer's address, then a fresh
    // copy of the order (first, when the screen was opened by id alone). A failing step leaves its state as
    // it was and shows nothing.
    QCoro::Task<> load();
    QCoro::Task<> changeStatus(OrderStatus status);
    QCoro::Task<> printOrder();
    QCoro::Task<> cancelShipping();
    // A booking's order replaces the shown one; the list reloads without the sheet waiting for it.
    void shipped(const OrderDetail& updated);

    Q_INVOKABLE void start();
    Q_INVOKABLE void startChangeStatus(const QString& key);
    Q_INVOKABLE void startPrint();
    Q_INVOKABLE void startCancelShipping();
    // A new ship sheet model for one presentation (the previous one goes).
    Q_INVOKABLE marovelle::ShipOrderViewModel* makeShipModel();
    Q_INVOKABLE bool openTracking();
    Q_INVOKABLE void clearError() { m_load.clearError(); }
    Q_INVOKABLE void clearPrintNote() { setPrintNote(std::nullopt); }

Q_SIGNALS:
    void listChanged();
    void catalogChanged();
    void orderChanged();
    void busyChanged();
    void errorChanged();
    void printNoteChanged();
    void printingChanged();
    void customerAddressChanged();
    void permissionsChanged();
    void shippingChanged();
    void paymentChanged();

private:
    void takeListedCopy();
    QCoro::Task<> loadFreshCopy();
    void setPrintNote(std::optional<QString> note);
    void setCustomerAddress(std::optional<QString> address);
    void setShipOptions(QList<ShippingOption> options);
    void launch(std::function<QCoro::Task<>()> work);

    QPointer<WorkspaceContext> m_session;
    QPointer<ReceiptPrinter> m_printer;
    BrowserOpener* m_browser = nullptr;
    QPointer<QObject> m_list; // a ListedOrders
    QPointer<OrderStatusCatalog> m_catalog;
    OrderDetail m_order;
    quint64 m_orderRevision = 0;
    std::optional<QString> m_printNote;
    std::optional<QString> m_customerAddress;
    QList<ShippingOption> m_shipOptions;
    // Shared with the changes that run on after the screen.
    std::shared_ptr<OrderListService> m_orders;
    std::shared_ptr<ShippingService> m_shipping;
    std::unique_ptr<OrderPaymentService> m_paymentService;
    OrderPaymentViewModel* m_payment = nullptr;
    QPointer<ShipOrderViewModel> m_shipModel;
    bool m_started = false;
    bool m_syncing = false;
    OrderPrintState* m_print; // a child, made once
    // Busy is a status change or a cancellation; the load shows nothing, and a print has its note.
    LoadState m_load; // last: its work ends first, while the members it touches still exist
};

} // namespace marovelle
