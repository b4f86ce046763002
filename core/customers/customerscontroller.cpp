/*
 * Steers the customer screens: the list's model, the selected customer, the path of pushed
 * customers, the calls view and the temporary label picker and new customer form. Nothing can be
 * looked up until a session or a service has been attached, which happens once. The selection and
 * the path hold copies of records taken from the list through listed(), or handed over by
 * created(). A new customer is shown as the selection in a wide layout and as the path otherwise.
 */
#include "customerscontroller.h"

#include "account/permission.h"
#include "apicustomerservice.h"
#include "customerdetailcontroller.h"
#include "customersviewmodel.h"
#include "foundation/worklauncher.h"
#include "labelpicker.h"
#include "newcustomereditor.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// A detail screen's label change, saved through the list's model so that the row follows.
QCoro::Task<std::optional<QString>> saveDetailLabels(CustomersViewModel* list, QStringList ids, QString customerId)
{
    // The returned text is the error to show, so a missing list reports a failed save.
    if (!list)
        co_return std::optional<QString>(u"Không lưu được"_s);
    co_return co_await list->setLabels(std::move(ids), std::move(customerId));
}

} // namespace

CustomersController::CustomersController(QObject* parent) : QObject(parent) {}

CustomersController::~CustomersController() = default;

QObject* CustomersController::sessionObject() const
{
    return m_session;
}

void CustomersController::setSessionObject(QObject* object)
{
    auto* session = qobject_cast<WorkspaceContext*>(object);
    // The first session stays: another one, an object of a different type or a model attached
    // beforehand makes the call do nothing.
    if (!session || m_session || m_model)
        return;
    m_session = session;
    session->followPermissions(this, [this](const PermissionSet& permissions) { setPermissions(permissions); });
    attach(makeCustomerService(*session), &session->pushRouter(), session->launcher());
    // Emitted last, so whoever listens finds the model already attached.
    Q_EMIT sessionChanged();
}

void CustomersController::attach(std::shared_ptr<CustomerService> service, PushRouter* router, Launch detached)
{
    if (m_model)
        return;
    // Stored before the model is built, since the model is given a reference to the object this
    // pointer holds. The check above keeps both from being replaced later.
    m_service = std::move(service);
    m_model = std::make_unique<CustomersViewModel>(*m_service);
    m_detached = std::move(detached);
    m_router = router;
    Q_EMIT modelChanged();
    if (router) {
        connect(router, &PushRouter::pendingCallIdChanged, this, &CustomersController::openPendingCall);
        // A call may have been pending before the connection was made, and no change signal would
        // come for it.
        openPendingCall();
    }
}

void CustomersController::attachDetail(CustomerDetailController* detail, const QString& customerId)
{
    if (!detail)
        return;
    // The selection and the path are asked before the list, because a customer opened from them
    // may no longer be among the listed rows. The first match wins, and an id found nowhere leaves
    // the detail untouched.
    std::optional<Customer> customer;
    if (m_selected && m_selected->id == customerId)
        customer = m_selected;
    for (const Customer& pushed : std::as_const(m_path)) {
        if (!customer && pushed.id == customerId)
            customer = pushed;
    }
    if (!customer)
        customer = listed(customerId);
    if (!customer)
        return;
    detail->setCustomer(*customer);
    CustomerDetailController::Host host;
    host.renamed = [this, customerId](const QString& name) {
        if (m_model)
            m_model->applyName(name, customerId);
    };
    host.setLabels = [this, customerId](QStringList ids) {
        return saveDetailLabels(m_model.get(), std::move(ids), customerId);
    };
    detail->setHost(std::move(host));
    // The detail reaches the list only while the list is there: once it is gone, a label change is refused.
    connect(this, &QObject::destroyed, detail, [detail] {
        CustomerDetailController::Host gone;
        gone.setLabels = [](QStringList) { return saveDetailLabels(nullptr, {}, {}); };
        detail->setHost(std::move(gone));
    });
}

void CustomersController::setPermissions(const PermissionSet& permissions)
{
    if (m_permissions == permissions)
        return;
    m_permissions = permissions;
    Q_EMIT permissionsChanged();
}

bool CustomersController::canCalls() const
{
    return m_permissions.can(Permission::inboxView);
}

void CustomersController::setWide(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    Q_EMIT wideChanged();
}

QStringList CustomersController::pathIds() const
{
    QStringList ids;
    for (const Customer& customer : m_path)
        ids.append(customer.id);
    return ids;
}

void CustomersController::refresh()
{
    if (!m_model || m_refreshing)
        return;
    // Raised before the work is launched, so a second refresh() during the reload returns at once.
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    m_scope.launch([this]() -> QCoro::Task<> {
        co_await m_model->reload();
        m_refreshing = false;
        Q_EMIT refreshingChanged();
    });
}

void CustomersController::select(const QString& customerId)
{
    // An id that is not listed gives no customer and so clears the selection, while push() ignores
    // such an id.
    setSelected(listed(customerId));
    setShowCalls(false);
}

void CustomersController::push(const QString& customerId)
{
    if (std::optional<Customer> customer = listed(customerId))
        setPath(m_path + QList<Customer>{*customer});
}

void CustomersController::popTo(int depth)
{
    // The depth is the number of customers that stay: with A, B, C, popTo(1) leaves A and popTo(0)
    // empties the path. A depth of 3 or more, or a negative one, changes nothing.
    if (depth >= 0 && depth < m_path.size())
        setPath(m_path.first(depth));
}

void CustomersController::openCalls()
{
    // Only the wide layout gives up its selection for the calls; otherwise it is kept.
    if (m_wide)
        setSelected(std::nullopt);
    setShowCalls(true);
}

void CustomersController::closeCalls()
{
    setShowCalls(false);
}

void CustomersController::startTagging(const QString& customerId)
{
    if (!m_model)
        return;
    // Ends a picker that is still open, so there is one at most.
    endTagging();
    const std::optional<Customer> customer = listed(customerId);
    CustomersViewModel* model = m_model.get();
    // The plain pointer relies on attach() never replacing a model once it is set.
    LabelPicker::Save save = [model, customerId](QStringList ids) { return model->setLabels(std::move(ids), customerId); };
    LabelPicker::Launch launch = [this](std::function<QCoro::Task<>()> work) { m_scope.launch(std::move(work)); };
    // A customer that is not listed opens the picker with an empty name and no labels.
    m_picker = new LabelPicker(customer ? customer->displayName() : QString(),
                               customer ? customer->labelIds : QStringList(), std::move(save), std::move(launch), this);
    Q_EMIT pickerChanged();
}

void CustomersController::endTagging()
{
    if (!m_picker)
        return;
    // Deletion waits for the event loop, so this may be called from one of the picker's own
    // handlers. The pointer is cleared before the signal, so listeners no longer see the old
    // picker.
    m_picker->deleteLater();
    m_picker = nullptr;
    Q_EMIT pickerChanged();
}

void CustomersController::startNewCustomer()
{
    endNewCustomer();
    // The callback shares ownership of the service, so a creation still running keeps it alive
    // even after the controller is gone.
    std::shared_ptr<CustomerService> service = m_service;
    NewCustomerEditor::Create create = [service](QString name, std::optional<QString> phone,
                                                 std::optional<QString> email, std::optional<QString> notes,
                                                 std::optional<QString> address) {
        return service->createCustomer(std::move(name), std::move(phone), std::move(email), std::move(notes),
                                       std::move(address));
    };
    // The form is the controller's child: it tells of a new customer only while the controller is there.
    m_newCustomer = new NewCustomerEditor(
        std::move(create), [this](std::function<QCoro::Task<>()> work) { launchDetached(std::move(work)); },
        [this](const Customer& customer) { created(customer); }, this);
    Q_EMIT newCustomerChanged();
}

void CustomersController::endNewCustomer()
{
    if (!m_newCustomer)
        return;
    m_newCustomer->deleteLater();
    m_newCustomer = nullptr;
    Q_EMIT newCustomerChanged();
}

void CustomersController::created(const Customer& customer)
{
    // The list takes the customer first. The screens below use the record itself instead of
    // looking up its id, so they do not depend on the list holding it.
    if (m_model)
        m_model->insertCreated(customer);
    if (m_wide) {
        setSelected(customer);
        setShowCalls(false);
    } else {
        // Replaces the whole path, however deep it was, so the new customer is its only entry.
        setPath({customer});
    }
}

void CustomersController::openPendingCall()
{
    if (!m_router || !m_router->pendingCallId())
        return;
    setSelected(std::nullopt);
    setShowCalls(true);
    // Cleared once the calls are shown, so the same call does not open them again. If clearing
    // signals a change, this method is entered again and stops at its first check.
    m_router->setPendingCallId(std::nullopt);
}

void CustomersController::setSelected(std::optional<Customer> customer)
{
    // Whole records are compared, so the same customer with a changed field still counts as a new
    // selection.
    if (m_selected == customer)
        return;
    m_selected = std::move(customer);
    Q_EMIT selectedChanged();
}

void CustomersController::setShowCalls(bool show)
{
    if (m_showCalls == show)
        return;
    m_showCalls = show;
    Q_EMIT showCallsChanged();
}

void CustomersController::setPath(QList<Customer> path)
{
    if (m_path == path)
        return;
    m_path = std::move(path);
    Q_EMIT pathChanged();
}

// Returns a copy, so a selection or path taken from it does not change when the list does.
std::optional<Customer> CustomersController::listed(const QString& customerId) const
{
    if (m_model) {
        for (const Customer& customer : m_model->customers()) {
            if (customer.id == customerId)
                return customer;
        }
    }
    return std::nullopt;
}

void CustomersController::launchDetached(std::function<QCoro::Task<>()> work)
{
    // Uses the launcher given to attach(), and the controller's own scope when there is none.
    if (m_detached)
        m_detached(std::move(work));
    else
        m_scope.launch(std::move(work));
}

} // namespace marovelle
