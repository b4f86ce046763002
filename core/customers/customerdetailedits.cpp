#include "customerdetailcontroller.h"

#include "customerservice.h"
#include "foundation/errorreporting.h"
#include "labelpicker.h"
#include "oneatatime.h"

using namespace Qt::StringLiterals;

namespace marovelle {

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

} // namespace marovelle
