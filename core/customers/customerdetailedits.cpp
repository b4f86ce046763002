/*
 * Saves a customer's name, address and labels, and changes what the screen shows only after the
 * save succeeded. The entry points for name and address hand a coroutine to launchDetached; it
 * copies what the request needs out of the controller and takes its turn in the queue for that
 * edit. Name and address have separate queues and failure states, so neither holds up or
 * overwrites the other. Labels go through a picker, whose save function asks the host to store
 * them.
 */
#include "customerdetailcontroller.h"

#include "customerservice.h"
#include "foundation/worklauncher.h"
#include "labelpicker.h"
#include "oneatatime.h"

using namespace Qt::StringLiterals;

namespace marovelle {

void CustomerDetailController::rename(const QString& draft)
{
    // The draft is copied into the closure, as the caller's reference need not last until the work
    // runs.
    launchDetached([this, draft]() -> QCoro::Task<> { co_await renameNow(draft); });
}

QCoro::Task<> CustomerDetailController::renameNow(QString draft)
{
    const std::optional<QString> name = Customer::normalizedName(draft);
    // An unusable draft ends here with a message: no request is queued and the shown name stays.
    if (!name) {
        m_renaming.setError(u"Tên không được để trống và tối đa "_s + QString::number(Customer::maxNameLength)
                            + u" ký tự"_s);
        co_return;
    }
    // What the save needs once the screen may be gone; the host hears of the new name also then.
    std::shared_ptr<CustomerService> service = m_service;
    std::shared_ptr<OneAtATime> queue = m_renames;
    const QString id = m_customer.id;
    const QString newName = *name;
    const auto renamed = m_host.renamed;
    // Set by the request itself and shared, so the outcome can still be read when the controller
    // and its m_renaming are gone.
    const auto saved = std::make_shared<bool>(false);
    auto renameCall = unlessOwnerGone([this, service, queue, id, newName, saved]() -> QCoro::Task<> {
        auto call = m_renaming.run(
            u"CustomerDetailController.rename"_s,
            [service, queue, id, newName, saved]() -> QCoro::Task<> {
                // The request is passed as a function, not started here, so that the queue can
                // begin it when its turn comes.
                auto turn = OneAtATime::inTurn(queue, [service, id, newName] {
                    return service->renameCustomer(id, newName);
                });
                co_await std::move(turn);
                *saved = true;
            },
            LoadState::Busy::Quiet);
        if (!co_await std::move(call))
            co_return;
        // From here shownName() and renameDraft() return this name instead of the customer
        // record's.
        m_shownName = newName;
        Q_EMIT shownNameChanged();
    });
    co_await std::move(renameCall);
    // Only locals may be used at this point, because the controller may no longer exist.
    if (*saved && renamed)
        renamed(newName);
}

void CustomerDetailController::saveAddress(const QString& draft)
{
    launchDetached([this, draft]() -> QCoro::Task<> { co_await saveAddressNow(draft); });
}

QCoro::Task<> CustomerDetailController::saveAddressNow(QString draft)
{
    // A draft of blanks becomes "" and is saved like any other; m_shownAddress then holds an empty
    // text, not nullopt.
    const QString address = draft.trimmed();
    std::shared_ptr<CustomerService> service = m_service;
    std::shared_ptr<OneAtATime> queue = m_addresses;
    const QString id = m_customer.id;
    auto saveCall = m_addressSave.run(
        u"CustomerDetailController.saveAddress"_s,
        [service, queue, id, address] {
            return OneAtATime::inTurn(queue, [service, id, address] { return service->setCustomerAddress(id, address); });
        },
        LoadState::Busy::Quiet);
    if (!co_await std::move(saveCall))
        co_return;
    m_shownAddress = address;
    Q_EMIT addressChanged();
    // infoEmpty notifies through this signal alone, so addressChanged would not refresh its
    // bindings.
    Q_EMIT infoChanged();
}

void CustomerDetailController::dismissRenameError()
{
    m_renaming.clearError();
}

void CustomerDetailController::dismissAddressError()
{
    m_addressSave.clearError();
}

void CustomerDetailController::startTagging()
{
    // Starting again replaces an open picker, whose unsaved choice is dropped.
    if (m_picker)
        m_picker->deleteLater();
    // The labels shown change once the host saved them, and only while the screen is there.
    const auto show = whileAlive(this, [this](const QStringList& ids) {
        m_labelIds = ids;
        Q_EMIT labelIdsChanged();
    });
    // The closure holds its own copy of the host's function and a guarded show, so a save can
    // finish without the controller. It returns nullopt on success and the failure text otherwise,
    // in which case the shown labels stay.
    LabelPicker::Save save = [show, setLabels = m_host.setLabels](QStringList ids) -> QCoro::Task<std::optional<QString>> {
        if (!setLabels) {
            show(ids);
            co_return std::nullopt;
        }
        auto saveCall = setLabels(ids);
        std::optional<QString> failure = co_await std::move(saveCall);
        if (failure)
            co_return failure;
        show(ids);
        co_return std::nullopt;
    };
    m_picker = new LabelPicker(shownName(), labelIds(), std::move(save),
                               [this](std::function<QCoro::Task<>()> work) { launchDetached(std::move(work)); }, this);
    Q_EMIT pickerChanged();
}

void CustomerDetailController::endTagging()
{
    if (!m_picker)
        return;
    m_picker->deleteLater();
    // Cleared at once: deleteLater only acts later, and until then the pointer would still give
    // bindings the closing picker.
    m_picker = nullptr;
    Q_EMIT pickerChanged();
}

} // namespace marovelle
