#include "customerdetailcontroller.h"

#include "api/apierror.h"
#include "apicustomerservice.h"
#include "calls/callendpoints.h"
#include "calls/callnumber.h"
#include "customerservice.h"
#include "formatting/format.h"
#include "foundation/errorreporting.h"
#include "foundation/taskgroup.h"
#include "labelpicker.h"
#include "push/pushrouter.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// Saves of one kind in the order they were started. It lives as long as the saves that use it, which may
// outlive the screen.
struct CustomerDetailController::OneAtATime {
    bool busy = false;
    QList<Suspension::Completion> waiting;

    static QCoro::Task<> acquire(std::shared_ptr<OneAtATime> queue)
    {
        while (queue->busy) {
            Suspension turn([queue](Suspension::Completion done) { queue->waiting.append(std::move(done)); }, {});
            co_await turn;
        }
        queue->busy = true;
    }
    // Wakes every waiter: the first to run takes the turn and the others queue again (a cancelled waiter's
    // completion does nothing, so waking only one could leave the rest asleep).
    void release()
    {
        busy = false;
        for (const Suspension::Completion& done : std::exchange(waiting, {}))
            done();
    }
};

CustomerDetailController::CustomerDetailController(QObject* parent)
    : QObject(parent), m_conversations(std::make_unique<ConversationListModel>()),
      m_calls(std::make_unique<CustomerCallListModel>()), m_renames(std::make_shared<OneAtATime>()),
      m_addresses(std::make_shared<OneAtATime>())
{
}

CustomerDetailController::~CustomerDetailController()
{
    m_scope.cancel();
}

QObject* CustomerDetailController::sessionObject() const
{
    return m_session;
}

void CustomerDetailController::setSessionObject(QObject* object)
{
    auto* session = qobject_cast<Session*>(object);
    if (!session || m_session || m_api)
        return;
    m_session = session;
    connect(session, &Session::permissionsChanged, this, [this] {
        if (m_session)
            setPermissions(m_session->permissions());
    });
    setPermissions(session->permissions());
    QPointer<Session> weak(session);
    attach(session->api(), std::make_shared<APICustomerService>(session->api()), &session->pushRouter(),
           [weak](std::function<QCoro::Task<>()> work) {
               if (weak)
                   weak->launch(std::move(work));
           },
           session->clock());
    Q_EMIT sessionChanged();
}

void CustomerDetailController::attach(APIClient& api, std::shared_ptr<CustomerService> service, PushRouter* router,
                                      Launch detached, Clock& clock)
{
    if (m_api)
        return;
    m_api = &api;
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

QVariantList CustomerDetailController::contacts() const
{
    QVariantList list;
    for (const CustomerContact& contact : m_customer.contacts) {
        list.append(QVariantMap{{u"id"_s, contact.id},
                                {u"name"_s, contact.name.value_or(u"Liên hệ"_s)},
                                {u"channelType"_s, contact.channelType.value_or(QString())},
                                {u"channelLabel"_s, Format::channelLabel(contact.channelType)}});
    }
    return list;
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
    if (!m_api)
        return;
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadCalls(); });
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
    TaskGroup definitions(TaskGroup::Policy::WaitForAll);
    definitions.add([fields]() -> QCoro::Task<> { co_await fields->load(); });
    try {
        CustomerDetail detail = co_await m_service->customer(m_customer.id);
        fields->replaceValues(detail.customer.customFields);
        m_conversations->setRows(detail.conversations);
        m_detail = std::move(detail);
        Q_EMIT detailChanged();
        Q_EMIT addressChanged();
        Q_EMIT infoChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"CustomerDetailView.load"_s);
        m_error = describeException(e);
        Q_EMIT detailChanged();
    }
    co_await definitions.wait();
}

bool CustomerDetailController::belongsTo(const CallLogItem& call, const QString& customerId,
                                         const std::optional<QString>& number)
{
    if (call.customerId && *call.customerId == customerId)
        return true;
    return number && CallNumber::dialable(call.customerPhone) == number;
}

QCoro::Task<> CustomerDetailController::loadCalls()
{
    const std::optional<QString> number = CallNumber::dialable(m_customer.phone);
    try {
        const QList<CallLogItem> all = co_await callsapi::calls(*m_api, m_customer.id, callsLimit);
        QList<CallLogItem> mine;
        for (const CallLogItem& call : all) {
            if (belongsTo(call, m_customer.id, number))
                mine.append(call);
        }
        m_calls->setRows(mine);
        m_callsLoaded = true;
        Q_EMIT callsChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"CustomerDetailView.calls"_s);
        setCallsError(describeException(e));
    }
}

void CustomerDetailController::launchDetached(std::function<QCoro::Task<>()> work)
{
    if (m_detached)
        m_detached(std::move(work));
    else
        m_scope.launch(std::move(work));
}

void CustomerDetailController::rename(const QString& draft)
{
    launchDetached([weak = QPointer(this), draft]() -> QCoro::Task<> {
        if (weak)
            co_await weak->renameNow(draft);
    });
}

QCoro::Task<> CustomerDetailController::renameNow(QString draft)
{
    const std::optional<QString> name = Customer::normalizedName(draft);
    if (!name) {
        setRenameError(u"Tên không được để trống và tối đa "_s + QString::number(Customer::maxNameLength) + u" ký tự"_s);
        co_return;
    }
    // What the save needs once the screen may be gone.
    QPointer<CustomerDetailController> weak(this);
    std::shared_ptr<CustomerService> service = m_service;
    std::shared_ptr<OneAtATime> queue = m_renames;
    const QString id = m_customer.id;
    const auto renamed = m_host.renamed;
    co_await OneAtATime::acquire(queue);
    try {
        co_await service->renameCustomer(id, *name);
        queue->release();
    } catch (const CancelledError&) {
        queue->release();
        throw;
    } catch (const std::exception& e) {
        queue->release();
        ErrorReporting::report(e, u"CustomerDetailView.rename"_s);
        if (weak)
            weak->setRenameError(describeException(e));
        co_return;
    }
    if (weak) {
        weak->m_shownName = *name;
        Q_EMIT weak->shownNameChanged();
    }
    if (renamed)
        renamed(*name);
}

void CustomerDetailController::saveAddress(const QString& draft)
{
    launchDetached([weak = QPointer(this), draft]() -> QCoro::Task<> {
        if (weak)
            co_await weak->saveAddressNow(draft);
    });
}

QCoro::Task<> CustomerDetailController::saveAddressNow(QString draft)
{
    const QString address = draft.trimmed();
    QPointer<CustomerDetailController> weak(this);
    std::shared_ptr<CustomerService> service = m_service;
    std::shared_ptr<OneAtATime> queue = m_addresses;
    const QString id = m_customer.id;
    co_await OneAtATime::acquire(queue);
    try {
        co_await service->setCustomerAddress(id, address);
        queue->release();
    } catch (const CancelledError&) {
        queue->release();
        throw;
    } catch (const std::exception& e) {
        queue->release();
        ErrorReporting::report(e, u"CustomerDetailView.saveAddress"_s);
        if (weak)
            weak->setAddressError(describeException(e));
        co_return;
    }
    if (weak) {
        weak->m_shownAddress = address;
        Q_EMIT weak->addressChanged();
        Q_EMIT weak->infoChanged();
    }
}

void CustomerDetailController::dismissRenameError()
{
    setRenameError(std::nullopt);
}

void CustomerDetailController::dismissAddressError()
{
    setAddressError(std::nullopt);
}

void CustomerDetailController::setRenameError(std::optional<QString> text)
{
    if (text == m_renameError)
        return;
    m_renameError = std::move(text);
    Q_EMIT renameErrorChanged();
}

void CustomerDetailController::setAddressError(std::optional<QString> text)
{
    if (text == m_addressError)
        return;
    m_addressError = std::move(text);
    Q_EMIT addressErrorChanged();
}

void CustomerDetailController::setCallsError(std::optional<QString> text)
{
    m_callsError = std::move(text);
    Q_EMIT callsChanged();
}

void CustomerDetailController::startTagging()
{
    if (m_picker)
        m_picker->deleteLater();
    QPointer<CustomerDetailController> weak(this);
    LabelPicker::Save save = [weak, setLabels = m_host.setLabels](
                                 QStringList ids) -> QCoro::Task<std::optional<QString>> {
        if (!setLabels) {
            if (weak) {
                weak->m_labelIds = ids;
                Q_EMIT weak->labelIdsChanged();
            }
            co_return std::nullopt;
        }
        std::optional<QString> failure = co_await setLabels(ids);
        if (failure)
            co_return failure;
        if (weak) {
            weak->m_labelIds = ids;
            Q_EMIT weak->labelIdsChanged();
        }
        co_return std::nullopt;
    };
    m_picker = new LabelPicker(shownName(), labelIds(), std::move(save),
                               [weak](std::function<QCoro::Task<>()> work) {
                                   if (weak)
                                       weak->launchDetached(std::move(work));
                               },
                               this);
    Q_EMIT pickerChanged();
}

void CustomerDetailController::endTagging()
{
    if (!m_picker)
        return;
    m_picker->deleteLater();
    m_picker = nullptr;
    Q_EMIT pickerChanged();
}

void CustomerDetailController::play(const QString& callId)
{
    for (const CallLogItem& call : m_calls->rows()) {
        if (call.id == callId) {
            launchDetached([weak = QPointer(this), call]() -> QCoro::Task<> {
                if (weak)
                    co_await weak->playNow(call);
            });
            return;
        }
    }
}

QCoro::Task<> CustomerDetailController::playNow(CallLogItem call)
{
    QPointer<CustomerDetailController> weak(this);
    APIClient& api = *m_api;
    try {
        const QUrl url = co_await callsapi::recordingURL(api, call.id);
        if (!weak)
            co_return;
        weak->m_playing = PlayingRecording{url, weak->shownName(), call.createdAt};
        Q_EMIT weak->playingChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const APIError& e) {
        if (weak)
            weak->setCallsError(e.status() == 404
                                    ? u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s
                                    : e.message());
    } catch (const std::exception& e) {
        if (weak)
            weak->setCallsError(describeException(e));
    }
}

void CustomerDetailController::dismissPlaying()
{
    if (!m_playing)
        return;
    m_playing.reset();
    Q_EMIT playingChanged();
}

void CustomerDetailController::openConversation(const QString& conversationId)
{
    if (m_router)
        m_router->openConversation(conversationId);
}

} // namespace marovelle
