#pragma once

#include "account/permissionset.h"
#include "customer.h"
#include "customersviewmodel.h"
#include "foundation/cancellation.h"
#include "labelpicker.h"
#include "newcustomereditor.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace marovelle {

class CustomerDetailController;
class CustomerService;
class PushRouter;
class WorkspaceContext;

// What the customers screen decides itself: the one view model of the screen (made once, over the session's
// API client), the permission gates (following the session), the detail side of the two-pane layout
// (a customer, the call list or the placeholder), the stacked layout's path, the call list opened by a
// pending call notification, and the sheets' editors with the work that outlives them.
//
// The shell rebuilds the screen for every workspace, so its model never shows another workspace's
// customers.
class CustomersController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(marovelle::CustomersViewModel* model READ model NOTIFY modelChanged)
    // The two-pane layout (regular size class).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(bool showCalls READ showCalls NOTIFY showCallsChanged)
    // The ids of the customer pages pushed on the stacked layout's list, bottom first.
    Q_PROPERTY(QStringList path READ pathIds NOTIFY pathChanged)
    Q_PROPERTY(bool canView READ canView NOTIFY permissionsChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY permissionsChanged)
    Q_PROPERTY(bool canCalls READ canCalls NOTIFY permissionsChanged)
    // Pull to refresh: true until the reload it started has ended.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(marovelle::LabelPicker* picker READ picker NOTIFY pickerChanged)
    Q_PROPERTY(marovelle::NewCustomerEditor* newCustomer READ newCustomer NOTIFY newCustomerChanged)

public:
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;

    explicit CustomersController(QObject* parent = nullptr);
    ~CustomersController() override;

    QObject* sessionObject() const;
    // Once: the model over the session's API client, its permissions and its push router.
    void setSessionObject(QObject* session);
    // The same without a session: the service, the push router (may be null) and where work that must
    // outlive the screen runs (null: the screen's own scope).
    void attach(std::shared_ptr<CustomerService> service, PushRouter* router, Launch detached = {});
    void setPermissions(const PermissionSet& permissions);

    CustomersViewModel* model() const { return m_model.get(); }
    bool wide() const { return m_wide; }
    void setWide(bool wide);
    const std::optional<Customer>& selected() const { return m_selected; }
    QString selectedId() const { return m_selected ? m_selected->id : QString(); }
    bool hasSelection() const { return m_selected.has_value(); }
    bool showCalls() const { return m_showCalls; }
    const QList<Customer>& path() const { return m_path; }
    QStringList pathIds() const;
    bool canView() const { return m_permissions.can(u"contacts:view"); }
    bool canManage() const { return m_permissions.can(u"contacts:manage"); }
    bool canCalls() const;
    bool refreshing() const { return m_refreshing; }
    LabelPicker* picker() const { return m_picker; }
    NewCustomerEditor* newCustomer() const { return m_newCustomer; }

    Q_INVOKABLE void refresh();
    // A row tapped in the two-pane layout: that customer, and the call list goes.
    Q_INVOKABLE void select(const QString& customerId);
    // A row tapped in the stacked layout: its page goes on top.
    Q_INVOKABLE void push(const QString& customerId);
    // The stacked layout went back to this many pushed pages.
    Q_INVOKABLE void popTo(int depth);
    // The calls button: two-pane forgets the customer.
    Q_INVOKABLE void openCalls();
    // Back from the stacked layout's call page.
    Q_INVOKABLE void closeCalls();
    // The label picker for a customer (its listed labels, else none), replacing any earlier one.
    Q_INVOKABLE void startTagging(const QString& customerId);
    Q_INVOKABLE void endTagging();
    // A fresh new-customer form, replacing any earlier one.
    Q_INVOKABLE void startNewCustomer();
    Q_INVOKABLE void endNewCustomer();
    // Gives a detail screen its customer (the chosen one or a pushed page's) and this screen as its host: a
    // rename reaches the list's row, a label change is saved through the list's model.
    Q_INVOKABLE void attachDetail(marovelle::CustomerDetailController* detail, const QString& customerId);
    // The created customer goes first in the list and is shown (two-pane) or alone on the stack.
    void created(const Customer& customer);

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void wideChanged();
    void selectedChanged();
    void showCallsChanged();
    void pathChanged();
    void permissionsChanged();
    void pickerChanged();
    void newCustomerChanged();
    void refreshingChanged();

private:
    void openPendingCall();
    void setSelected(std::optional<Customer> customer);
    void setShowCalls(bool show);
    void setPath(QList<Customer> path);
    std::optional<Customer> listed(const QString& customerId) const;
    void launchDetached(std::function<QCoro::Task<>()> work);

    QPointer<WorkspaceContext> m_session;
    QPointer<PushRouter> m_router;
    std::shared_ptr<CustomerService> m_service;
    std::unique_ptr<CustomersViewModel> m_model;
    Launch m_detached;
    PermissionSet m_permissions;
    bool m_wide = true;
    std::optional<Customer> m_selected;
    bool m_showCalls = false;
    QList<Customer> m_path;
    bool m_refreshing = false;
    QPointer<LabelPicker> m_picker;
    QPointer<NewCustomerEditor> m_newCustomer;
    // Declared last: destroyed first, so a label save ends before the model it awaits goes.
    CancelScope m_scope;
};

} // namespace marovelle
