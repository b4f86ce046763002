#pragma once

#include "paymentqrviewmodel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace marovelle {

// One payable order as the order list shows it: its id (what a tap toggles), number, customer, status key
// (the screen titles it) and total as money.
struct PaymentQROrderRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString orderNumber MEMBER orderNumber)
    Q_PROPERTY(QString customer MEMBER customer)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString total MEMBER total)

public:
    QString id;
    QString orderNumber;
    QString customer;
    QString status;
    QString total;

    bool operator==(const PaymentQROrderRow&) const = default;
};

// The payment QR form's picking of the customer's payable orders as the amount and content sections bind to
// them: which orders are listed, the loaded orders, the picked ones and what they add up to. A face of the
// form, which loads the orders and keeps the picks (toggle, startLoadOrders).
class PaymentQROrderPicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool allOrders READ allOrders WRITE setAllOrders NOTIFY allOrdersChanged)
    Q_PROPERTY(bool isLoadingOrders READ isLoadingOrders NOTIFY isLoadingOrdersChanged)
    // PaymentQROrderRow values, in the service's order.
    Q_PROPERTY(QVariantList orders READ orders NOTIFY ordersChanged)
    // The picked ids in list order.
    Q_PROPERTY(QStringList pickedIds READ pickedIds NOTIFY pickedIdsChanged)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY pickedIdsChanged)
    Q_PROPERTY(double pickedTotal READ pickedTotal NOTIFY pickedChanged)
    Q_PROPERTY(QString autoContent READ autoContent NOTIFY pickedChanged)

public:
    explicit PaymentQROrderPicker(PaymentQRViewModel& form);

    bool allOrders() const { return m_form.allOrders(); }
    void setAllOrders(bool all) { m_form.setAllOrders(all); }
    bool isLoadingOrders() const { return m_form.isLoadingOrders(); }
    QVariantList orders() const;
    QStringList pickedIds() const;
    int pickedCount() const { return int(m_form.pickedIds().size()); }
    double pickedTotal() const { return m_form.pickedTotal(); }
    QString autoContent() const { return m_form.autoContent(); }

Q_SIGNALS:
    void allOrdersChanged();
    void isLoadingOrdersChanged();
    void ordersChanged();
    void pickedIdsChanged();
    void pickedChanged();

private:
    PaymentQRViewModel& m_form;
};

} // namespace marovelle
