#pragma once

#include "customers/customer.h"
#include "customers/labelchooser.h"

#include "foundation/loadstate.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace marovelle {

class CustomerDetailController;
class WorkspaceContext;

// The order's customer screen: loads the customer the order names and the workspace's labels, then hands the
// customer to the customers feature's detail. Spinner while neither customer nor error; the error view with
// "Thử lại" after a failed customer call; a failed labels call is ignored (the customer shows without label
// names). A loaded customer is never loaded again.
class OrderCustomerLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY customerIdChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY customerChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    // The workspace's labels: the customer's chips and the picker.
    Q_PROPERTY(marovelle::LabelChooser* labelChooser READ labelChooser CONSTANT)

public:
    explicit OrderCustomerLoader(QObject* parent = nullptr);

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    const QString& customerId() const { return m_customerId; }
    void setCustomerId(const QString& id);
    bool loaded() const { return m_customer.has_value(); }
    const std::optional<Customer>& customer() const { return m_customer; }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    LabelChooser* labelChooser() { return &m_labels; }

    QCoro::Task<> load();
    // The screen's load, ended with the screen; only while no customer is shown.
    Q_INVOKABLE void start();
    // "Thử lại": a load that runs on when the screen goes.
    Q_INVOKABLE void retry();
    // Gives the loaded customer to the detail that shows it.
    Q_INVOKABLE void handTo(QObject* detail) const;

Q_SIGNALS:
    void sessionChanged();
    void customerIdChanged();
    void customerChanged();
    void errorChanged();

private:
    QPointer<WorkspaceContext> m_session;
    QString m_customerId;
    std::optional<Customer> m_customer;
    LabelChooser m_labels;
    LoadState m_load; // last: its work ends first, while the members it touches still exist
};

} // namespace marovelle
