#include "newcustomereditor.h"

#include "customersviewmodel.h"
#include "foundation/error.h"
#include "foundation/errorreporting.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace marovelle {

NewCustomerEditor::NewCustomerEditor(Create create, Launch launch, Created created, QObject* parent)
    : QObject(parent), m_create(std::move(create)), m_launch(std::move(launch)), m_created(std::move(created))
{
}

bool NewCustomerEditor::valid() const
{
    return CustomersViewModel::validatedNewCustomer(m_name, m_phone, m_email, m_notes).has_value();
}

void NewCustomerEditor::save()
{
    const std::optional<CustomersViewModel::NewCustomer> input =
        CustomersViewModel::validatedNewCustomer(m_name, m_phone, m_email, m_notes);
    if (!input)
        return;
    setSaving(true);
    setError(std::nullopt);
    const QString trimmedAddress = m_address.trimmed();
    const std::optional<QString> address = trimmedAddress.isEmpty() ? std::nullopt : std::optional(trimmedAddress);
    QPointer<NewCustomerEditor> self(this);
    m_launch([self, create = m_create, created = m_created, values = *input, address]() -> QCoro::Task<> {
        try {
            const Customer customer = co_await create(values.name, values.phone, values.email, values.notes, address);
            if (self)
                Q_EMIT self->closeRequested();
            created(customer);
            if (self)
                self->setSaving(false);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& e) {
            ErrorReporting::report(e, u"NewCustomerSheet.save"_s);
            if (self) {
                self->setError(describeException(e));
                self->setSaving(false);
            }
        }
    });
}

void NewCustomerEditor::setInput(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
}

void NewCustomerEditor::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void NewCustomerEditor::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

} // namespace marovelle
