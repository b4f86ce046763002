#include "customerdetailcontroller.h"

#include "apicustomerservice.h"
#include "calls/apicallsservice.h"
#include "customerdetailcalllog.h"
#include "customerdetaileditfailures.h"
#include "customerdetailinfo.h"
#include "customerservice.h"
#include "formatting/format.h"
#include "foundation/taskgroup.h"
#include "labelpicker.h"
#include "oneatatime.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

CustomerDetailController::CustomerDetailController(QObject* parent)
    : QObject(parent), m_conversations(std::make_unique<ConversationListModel>()),
      m_calls(std::make_unique<CustomerCallListModel>()), m_renames(std::make_shared<OneAtATime>()),
      m_addresses(std::make_shared<OneAtATime>())
{
    m_info = new CustomerDetailInfo(*this);
    m_edits = new CustomerDetailEditFailures(*this);
    m_callLog = new CustomerDetailCallLog(*this);
    for (QObject* face : std::initializer_list<QObject*>{m_info, m_edits, m_callLog})
        face->setParent(this);
    connect(&m_load, &LoadState::errorChanged, this, &CustomerDetailController::detailChanged);
    connect(&m_callsLoad, &LoadState::errorChanged, this, &CustomerDetailController::callsChanged);
    connect(&m_renaming, &LoadState::errorChanged, this, &CustomerDetailController::renameErrorChanged);
    connect(&m_addressSave, &LoadState::errorChanged, this, &CustomerDetailController::addressErrorChanged);
}

CustomerDetailController::~CustomerDetailController() = default;

QObject* CustomerDetailController::sessionObject() const
{
    return m_session;
}

void CustomerDetailController::setSessionObject(QObject* object)
{
    auto* session = qobject_cast<WorkspaceContext*>(object);
    if (!session || m_session || m_callsService)
        return;
    m_session = session;
    session->followPermissions(this, [this](const PermissionSet& permissions) { setPermissions(permissions); });
    attach(session->api(), makeCustomerService(*session), &session->pushRouter(), session->launcher(),
           session->clock());
    Q_EMIT sessionChanged();
}

void CustomerDetailController::attach(APIClient& api, std::shared_ptr<CustomerService> service, PushRouter* router,
                                      Launch detached, Clock& clock)
{
    if (m_callsService)
        return;
    m_callsService = std::make_shared<APICallsService>(api);
    m_service = std::move(service);
    m_router = router;
    m_detached = std::move(detached);
    m_clock = &clock;
    m_calls->setClock(clock);
}

void CustomerDetailController::setPermissions(const PermissionSet& permissions)
{
    if (m_permissions == permissions)
        return;
    m_permissions = permissions;
    Q_EMIT permissionsChanged();
    Q_EMIT infoChanged();
}

void CustomerDetailController::setCustomer(Customer customer)
{
    m_customer = std::move(customer);
    Q_EMIT customerChanged();
    Q_EMIT shownNameChanged();
    Q_EMIT addressChanged();
    Q_EMIT labelIdsChanged();
    Q_EMIT infoChanged();
}

void CustomerDetailController::setHost(Host host)
{
    m_host = std::move(host);
    Q_EMIT permissionsChanged();
}

QString CustomerDetailController::avatarUrl() const
{
    if (m_customer.avatar)
        return *m_customer.avatar;
    if (!m_customer.contacts.isEmpty() && m_customer.contacts.first().avatar)
        return *m_customer.contacts.first().avatar;
    return {};
}

QString CustomerDetailController::shownAddress() const
{
    if (m_shownAddress)
        return *m_shownAddress;
    if (m_detail && m_detail->customer.address)
        return *m_detail->customer.address;
    return m_customer.address.value_or(QString());
}

QList<CustomerContactRow> CustomerDetailController::contacts() const
{
    QList<CustomerContactRow> rows;
    for (const CustomerContact& contact : m_customer.contacts) {
        rows.append({contact.id, contact.name.value_or(u"Liên hệ"_s), contact.channelType.value_or(QString()),
                     Format::channelLabel(contact.channelType)});
    }
    return rows;
}

bool CustomerDetailController::infoEmpty() const
{
    return phone().isEmpty() && email().isEmpty() && notes().isEmpty() && !hasAddress() && !canManage();
}

QString CustomerDetailController::channelLabel(const QString& channelType)
{
    return Format::channelLabel(channelType.isEmpty() ? std::nullopt : std::optional<QString>(channelType));
}

void CustomerDetailController::start()
{
    if (!m_callsService)
        return;
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
    m_load.launch([this]() -> QCoro::Task<> { co_await loadCalls(); });
}

void CustomerDetailController::replaceFields()
{
    // The screen may still draw the previous ones in this turn of the event loop.
    if (m_fieldRows)
        m_fieldRows.release()->deleteLater();
    if (m_fields)
        m_fields.release()->deleteLater();
    m_fields = std::make_unique<CustomerFieldsViewModel>(m_customer.id, m_customer.customFields, *m_service, *m_clock);
    m_fieldRows = std::make_unique<CustomerFieldListModel>(*m_fields, *m_clock);
    Q_EMIT fieldsChanged();
}

QCoro::Task<> CustomerDetailController::load()
{
    replaceFields();
    CustomerFieldsViewModel* fields = m_fields.get();
    // The definitions load beside the detail; the group ends them before the fields' model can go.
    const auto definitions = std::make_shared<TaskGroup>(TaskGroup::Policy::WaitForAll);
    definitions->add([fields]() -> QCoro::Task<> { co_await fields->load(); });
    std::shared_ptr<CustomerService> service = m_service;
    auto detailCall = m_load.run(u"CustomerDetailController.load"_s, [service, id = m_customer.id] { return service->customer(id); },
                                 LoadState::Busy::Quiet);
    std::optional<CustomerDetail> detail = co_await std::move(detailCall);
    if (detail) {
        fields->replaceValues(detail->customer.customFields);
        m_conversations->setRows(detail->conversations);
        m_detail = std::move(*detail);
        Q_EMIT detailChanged();
        Q_EMIT addressChanged();
        Q_EMIT infoChanged();
    }
    auto definitionsCall = m_load.run(u"CustomerDetailController.fields"_s, [definitions] { return definitions->wait(); },
                                      LoadState::Busy::Quiet);
    co_await std::move(definitionsCall);
}

void CustomerDetailController::launchDetached(std::function<QCoro::Task<>()> work)
{
    if (m_detached)
        m_detached(std::move(work));
    else
        m_load.launch(std::move(work));
}

void CustomerDetailController::openConversation(const QString& conversationId)
{
    if (m_router)
        m_router->openConversation(conversationId);
}

} // namespace marovelle
