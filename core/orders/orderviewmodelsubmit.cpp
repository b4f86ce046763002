// The order form's order options, customer and submit.

#include "orderviewmodel.h"

#include "foundation/errorreporting.h"
#include "foundation/trimming.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

bool hasContent(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

// --- Options ---------------------------------------------------------------------------------------------

QCoro::Task<> OrderViewModel::loadOptionDefs()
{
    try {
        QList<OrderOptionDef> defs = co_await m_service.orderOptions();
        setOptionDefs(std::move(defs));
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        // The form then simply offers no options.
        setOptionDefs({});
    }
}

bool OrderViewModel::usable(const QString& key) const
{
    const auto value = m_optionInputs.constFind(key);
    return value != m_optionInputs.constEnd() && !value->value.isEmpty();
}

QList<OrderOptionDef> OrderViewModel::visibleOptions() const
{
    QList<OrderOptionDef> out;
    for (const OrderOptionDef& def : m_optionDefs) {
        if (def.applies(m_orderType))
            out.append(def);
    }
    return out;
}

QStringList OrderViewModel::missingRequiredOptions() const
{
    QStringList out;
    if (!m_orderType)
        return out;
    for (const OrderOptionDef& def : visibleOptions()) {
        if (def.required && !usable(def.key))
            out.append(def.name);
    }
    return out;
}

void OrderViewModel::setOption(const QString& key, std::optional<OptionValue> value)
{
    QMap<QString, OptionValue> inputs = m_optionInputs;
    if (!value || value->value.isEmpty())
        inputs.remove(key);
    else
        inputs.insert(key, *value);
    setOptionInputs(std::move(inputs));
}

// --- Customer --------------------------------------------------------------------------------------------

bool OrderViewModel::picksCustomer() const
{
    return !m_origin.conversationID && !m_origin.customerID && !m_origin.editingOrderID;
}

bool OrderViewModel::messagesCustomer() const
{
    return (m_editing && m_editing->conversationId) || m_origin.conversationID;
}

bool OrderViewModel::newCustomerTyped() const
{
    return !m_newName.isEmpty() || !m_newPhone.isEmpty() || !m_newEmail.isEmpty();
}

std::optional<QString> OrderViewModel::newCustomerProblem() const
{
    if (!picksCustomer() || m_customerMode != CustomerMode::New || m_selectedCustomer || !newCustomerTyped())
        return std::nullopt;
    return NewCustomerInput::validate(m_newName, m_newPhone, m_newEmail);
}

std::optional<CreateOrderRequest::NewCustomer> OrderViewModel::pendingNewCustomer() const
{
    if (!picksCustomer() || m_customerMode != CustomerMode::New || m_selectedCustomer || !newCustomerTyped()
        || newCustomerProblem())
        return std::nullopt;
    CreateOrderRequest::NewCustomer customer;
    customer.name = trimBlanks(m_newName);
    if (const QString phone = NewCustomerInput::normalizedPhone(m_newPhone); !phone.isEmpty())
        customer.phone = phone;
    if (const QString email = trimBlanks(m_newEmail); !email.isEmpty())
        customer.email = email;
    return customer;
}

QCoro::Task<> OrderViewModel::runCustomerSearch()
{
    const int generation = ++m_customerGeneration;
    const QPointer<OrderViewModel> self(this);
    setIsSearchingCustomers(true);
    try {
        QString query = trimBlanks(m_customerQuery);
        QList<OrderCustomer> reply = co_await m_service.searchCustomers(std::move(query));
        if (generation != m_customerGeneration)
            co_return;
        setCustomerResults(std::move(reply));
        setIsSearchingCustomers(false);
    } catch (const CancelledError&) {
        if (self && generation == m_customerGeneration)
            setIsSearchingCustomers(false);
        throw;
    } catch (const std::exception& error) {
        if (generation != m_customerGeneration)
            co_return;
        ErrorReporting::report(error, u"OrderViewModel.runCustomerSearch"_s);
        setCustomerResults({});
        setIsSearchingCustomers(false);
    }
}

void OrderViewModel::selectCustomer(const OrderCustomer& customer)
{
    setSelectedCustomer(customer);
    setCustomerQuery(QString());
}

void OrderViewModel::clearCustomer()
{
    setSelectedCustomer(std::nullopt);
}

// --- Submit ----------------------------------------------------------------------------------------------

bool OrderViewModel::canSubmit() const
{
    return m_cart.count() > 0 && !m_isSubmitting && !m_created && !newCustomerProblem()
        && missingRequiredOptions().isEmpty();
}

CreateOrderRequest OrderViewModel::buildRequest() const
{
    CreateOrderRequest request;
    if (m_selectedCustomer)
        request.customerId = m_selectedCustomer->id;
    else
        request.customerId = m_origin.customerID;
    if (!m_origin.customerID && !m_selectedCustomer) {
        request.customerName = m_origin.customerName;
        request.customerPhone = m_origin.customerPhone;
    }
    for (const CartLine& line : m_cart.lines()) {
        CreateOrderRequest::Line out;
        out.quantity = line.quantity;
        if (line.productID.startsWith(u"manual:"_s)) {
            out.productNameSnapshot = line.name;
            out.unitPriceSnapshot = line.unitPrice;
        } else {
            out.productId = line.productID;
            if (!line.toppings.isEmpty()) {
                QList<CreateOrderRequest::ToppingRef> refs;
                for (const Topping& topping : line.toppings)
                    refs.append({topping.id});
                out.toppingSelections = refs;
            }
        }
        request.lineItems.append(out);
    }
    request.discountAmount = m_discount >= 0 ? m_discount : 0;
    if (hasContent(m_note))
        request.note = m_note;
    request.conversationId = m_origin.conversationID;
    request.newCustomer = pendingNewCustomer();
    if (m_orderType)
        request.orderType = orderType::rawValue(*m_orderType);
    if (!m_optionDefs.isEmpty()) {
        QMap<QString, OptionValue> payload;
        for (const OrderOptionDef& def : visibleOptions()) {
            if (usable(def.key))
                payload.insert(def.key, m_optionInputs.value(def.key));
        }
        request.options = payload;
    }
    return request;
}

QCoro::Task<> OrderViewModel::submit()
{
    if (!canSubmit())
        co_return;
    if (m_origin.editingOrderID && !m_editing)
        co_return; // the order to edit is not (or no longer) loaded: nothing to save it over
    setIsSubmitting(true);
    CreateOrderRequest request = buildRequest();
    const QPointer<OrderViewModel> self(this);
    CreatedOrder created;
    try {
        if (m_origin.editingOrderID)
            created = co_await m_service.updateOrder(*m_origin.editingOrderID, std::move(request));
        else
            created = co_await m_service.createOrder(std::move(request));
    } catch (const CancelledError&) {
        if (self)
            setIsSubmitting(false);
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"OrderViewModel.submit"_s);
        setErrorMessage(describeException(error));
        setIsSubmitting(false);
        co_return;
    }
    setCreated(created);
    setErrorMessage(std::nullopt);

    std::optional<QString> target = m_editing && m_editing->conversationId ? m_editing->conversationId
                                                                           : m_origin.conversationID;
    if (created.customerMessage && !created.customerMessage->isEmpty() && target) {
        try {
            co_await m_service.sendOrderMessage(*target, *created.customerMessage, created.id);
        } catch (const CancelledError&) {
            // The form went away: the order is saved and there is nobody left to warn.
            if (self)
                setIsSubmitting(false);
            throw;
        } catch (const std::exception& error) {
            setMessageWarning(u"Đơn đã lưu nhưng chưa gửi được tin nhắn cho khách: "_s + describeException(error));
        }
    }
    setIsSubmitting(false);
}

} // namespace marovelle
