/*
 * Collects the form's fields and turns them into one create call. save validates the input, then
 * launches a task with two layers: an inner one that works on the form through m_save and may end
 * with it, and an outer one that hands the customer to the host. Both share a result slot that the
 * create step fills.
 */
#include "newcustomereditor.h"

#include "customersviewmodel.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle {

NewCustomerEditor::NewCustomerEditor(Create create, Launch launch, Created created, QObject* parent)
    : QObject(parent), m_create(std::move(create)), m_launch(std::move(launch)), m_created(std::move(created))
{
    // The form has no saving or error state of its own; it forwards the signals of m_save, which
    // its getters read.
    connect(&m_save, &LoadState::busyChanged, this, &NewCustomerEditor::savingChanged);
    connect(&m_save, &LoadState::errorChanged, this, &NewCustomerEditor::errorChanged);
}

bool NewCustomerEditor::valid() const
{
    // Uses the same validator as save, so the two cannot disagree about the input.
    return CustomersViewModel::validatedNewCustomer(m_name, m_phone, m_email, m_notes).has_value();
}

void NewCustomerEditor::save()
{
    const std::optional<CustomersViewModel::NewCustomer> input =
        CustomersViewModel::validatedNewCustomer(m_name, m_phone, m_email, m_notes);
    if (!input)
        return;
    m_save.clearError();
    const QString trimmedAddress = m_address.trimmed();
    const std::optional<QString> address = trimmedAddress.isEmpty() ? std::nullopt : std::optional(trimmedAddress);
    // The callbacks and values are copied into the task because the form may be destroyed before
    // it finishes; only the guarded inner part uses this.
    m_launch([this, create = m_create, created = m_created, values = *input, address]() -> QCoro::Task<> {
        // The customer reaches the host also when the sheet closed during the save.
        const auto made = std::make_shared<std::optional<Customer>>();
        auto saveCall = unlessOwnerGone([this, create, values, address, made]() -> QCoro::Task<> {
            auto createCall = m_save.run(u"NewCustomerEditor.save"_s, [create, values, address, made]() -> QCoro::Task<> {
                auto call = create(values.name, values.phone, values.email, values.notes, address);
                *made = co_await std::move(call);
            });
            if (co_await std::move(createCall))
                Q_EMIT closeRequested();
        });
        co_await std::move(saveCall);
        // The slot stays empty when the create fails, and then the host is not called.
        if (*made)
            created(**made);
    });
}

void NewCustomerEditor::setInput(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
}

} // namespace marovelle
