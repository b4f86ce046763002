#pragma once

#include "ordercustomer.h"
#include "orderviewmodel.h"

#include <QObject>
#include <QVariantList>

namespace marovelle {

// The order form's customer as the customer section and its picker bind to it: searching for a known
// customer (the query, its hits, the one chosen) or typing a new one (name, phone, e-mail and what is wrong
// with them). Only a form opened from the orders screen picks its customer. A face of the form, which runs
// the search (startCustomerSearch) and keeps the state.
class OrderCustomerChooser : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool picksCustomer READ picksCustomer CONSTANT)
    Q_PROPERTY(marovelle::OrderViewModel::CustomerMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    // OrderCustomer values, in the service's order.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY selectedChanged)
    Q_PROPERTY(marovelle::OrderCustomer selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newCustomerChanged)
    Q_PROPERTY(QString newPhone READ newPhone WRITE setNewPhone NOTIFY newCustomerChanged)
    Q_PROPERTY(QString newEmail READ newEmail WRITE setNewEmail NOTIFY newCustomerChanged)
    // Why the new customer cannot be sent, "" when it can (or none is typed).
    Q_PROPERTY(QString newCustomerProblem READ newCustomerProblem NOTIFY newCustomerProblemChanged)

public:
    explicit OrderCustomerChooser(OrderViewModel& form);

    bool picksCustomer() const { return m_form.picksCustomer(); }
    OrderViewModel::CustomerMode mode() const { return m_form.customerMode(); }
    void setMode(OrderViewModel::CustomerMode mode) { m_form.setCustomerMode(mode); }
    QString query() const { return m_form.customerQuery(); }
    void setQuery(const QString& query) { m_form.setCustomerQuery(query); }
    bool isSearching() const { return m_form.isSearchingCustomers(); }
    QVariantList results() const;
    bool hasSelected() const { return m_form.selectedCustomer().has_value(); }
    OrderCustomer selected() const { return m_form.selectedCustomer().value_or(OrderCustomer()); }
    QString newName() const { return m_form.newName(); }
    void setNewName(const QString& name) { m_form.setNewName(name); }
    QString newPhone() const { return m_form.newPhone(); }
    void setNewPhone(const QString& phone) { m_form.setNewPhone(phone); }
    QString newEmail() const { return m_form.newEmail(); }
    void setNewEmail(const QString& email) { m_form.setNewEmail(email); }
    QString newCustomerProblem() const { return m_form.newCustomerProblemText(); }

Q_SIGNALS:
    void modeChanged();
    void queryChanged();
    void isSearchingChanged();
    void resultsChanged();
    void selectedChanged();
    void newCustomerChanged();
    void newCustomerProblemChanged();

private:
    OrderViewModel& m_form;
};

} // namespace marovelle
