// The order form's order options, customer and submit.

#include "orderviewmodel.h"

#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QScopeGuard>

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
    // A failure leaves the form without options to offer.
    auto optionsCall = optionally([service = &m_service] { return service->orderOptions(); });
    // With an empty list, buildRequest() leaves the options out of the request altogether.
    setOptionDefs((co_await std::move(optionsCall)).value_or(QList<OrderOptionDef>()));
}

// An entry can be stored yet empty, because loadForEdit() copies the order's values unchecked;
// such a key counts as not filled in.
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
    // With no order type chosen nothing is reported missing, so required options do not block
    // canSubmit() yet.
    if (!m_orderType)
        return out;
    for (const OrderOptionDef& def : visibleOptions()) {
        if (def.required && !usable(def.key))
            out.append(def.name);
    }
    return out;
}

// Edits a copy and hands the whole map to setOptionInputs(). No value and an empty value both
// remove the key.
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
    // A conversation, a known customer or an order to edit already settles who the order is for.
    return !m_origin.conversationId && !m_origin.customerId && !m_origin.editingOrderId;
}

bool OrderViewModel::messagesCustomer() const
{
    return (m_editing && m_editing->conversationId) || m_origin.conversationId;
}

bool OrderViewModel::newCustomerTyped() const
{
    // The texts are tested untrimmed: a lone space counts as typed and so goes through validation.
    return !m_newName.isEmpty() || !m_newPhone.isEmpty() || !m_newEmail.isEmpty();
}

std::optional<QString> OrderViewModel::newCustomerProblem() const
{
    if (!picksCustomer() || m_customerMode != CustomerMode::New || m_selectedCustomer || !newCustomerTyped())
        return std::nullopt;
    return NewCustomerInput::validate(m_newName, m_newPhone, m_newEmail);
}

// Gives the customer to create with the order, or nothing when the customer comes from elsewhere
// or the typed data has a problem. Phone and email stay unset when blank after cleaning, so no
// empty strings are sent.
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

// Numbers the searches so that an older one can neither change the results nor release busy. If
// search 5 starts while 4 is waiting, the counter is 5 when 4 returns; 4 != 5, so its reply is
// dropped.
QCoro::Task<> OrderViewModel::runCustomerSearch()
{
    const int generation = ++*m_customerGeneration;
    // The new hold comes before the old one goes, so that busy does not flicker between two searches.
    std::optional<LoadState::BusyHold> busy(m_searchingCustomers.holdBusy());
    m_customerSearchBusy.reset();
    m_customerSearchBusy.emplace(std::move(*busy));
    // The latest search lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, generation] {
        if (generation == *m_customerGeneration)
            m_customerSearchBusy.reset();
    }));
    std::function<QCoro::Task<QList<OrderCustomer>>()> fetch
        = [service = &m_service, query = trimBlanks(m_customerQuery)] { return service->searchCustomers(query); };
    // Reported, not shown on the form: the picker shows no one.
    auto searchCall = m_searchingCustomers.run(
        u"OrderViewModel.runCustomerSearch"_s,
        [fetch = std::move(fetch), generation, latest = m_customerGeneration] {
            return unlessOvertaken(fetch, generation, latest);
        },
        LoadState::Busy::Quiet);
    // The outer optional tells whether the run gave a result, the inner one whether the search was
    // overtaken by a newer one.
    const std::optional<std::optional<QList<OrderCustomer>>> reply = co_await std::move(searchCall);
    // This check must come before the failure case below, or an old failed search would empty the
    // list of a newer one.
    if (generation != *m_customerGeneration)
        co_return;
    // A failed search lists nobody.
    setCustomerResults(reply && *reply ? **reply : QList<OrderCustomer>());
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
    // m_created blocks a second submit of an order already saved, including one whose message
    // failed.
    return m_cart.count() > 0 && !isSubmitting() && !m_created && !newCustomerProblem()
        && missingRequiredOptions().isEmpty() && !discountProblem();
}

CreateOrderRequest OrderViewModel::buildRequest() const
{
    CreateOrderRequest request;
    // A customer picked in the form wins over the one the form was opened with. The origin's name
    // and phone are used below only when neither gives an id.
    if (m_selectedCustomer)
        request.customerId = m_selectedCustomer->id;
    else
        request.customerId = m_origin.customerId;
    if (!m_origin.customerId && !m_selectedCustomer) {
        request.customerName = m_origin.customerName;
        request.customerPhone = m_origin.customerPhone;
    }
    for (const CartLine& line : m_cart.lines()) {
        CreateOrderRequest::Line out;
        out.quantity = line.quantity;
        // loadForEdit() gives this prefix to lines without a product. Their own name and price go
        // along, while a catalogue line sends its id and no price.
        if (line.productId.startsWith(u"manual:"_s)) {
            out.productNameSnapshot = line.name;
            out.unitPriceSnapshot = line.unitPrice;
        } else {
            out.productId = line.productId;
            if (!line.toppings.isEmpty()) {
                QList<CreateOrderRequest::ToppingRef> refs;
                for (const Topping& topping : line.toppings)
                    refs.append({topping.id});
                out.toppingSelections = refs;
            }
        }
        request.lineItems.append(out);
    }
    // A negative discount such as -5000 goes out as 0, and so would NaN, which fails the
    // comparison.
    request.discountAmount = m_discount >= 0 ? m_discount : 0;
    if (hasContent(m_note))
        request.note = m_note;
    request.conversationId = m_origin.conversationId;
    request.newCustomer = pendingNewCustomer();
    if (m_orderType)
        request.orderType = orderType::rawValue(*m_orderType);
    // With definitions loaded the map is set even when it is empty; without them the field stays
    // unset.
    if (!m_optionDefs.isEmpty()) {
        QMap<QString, OptionValue> payload;
        for (const OrderOptionDef& def : visibleOptions()) {
            // Input kept for an option that the current order type hides is not sent.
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
    if (m_origin.editingOrderId && !m_editing)
        co_return; // the order to edit is not (or no longer) loaded: nothing to save it over
    // The hold spans the save and the message, so the form stays busy until both are over.
    const LoadState::BusyHold busy = m_submitting.holdBusy();
    // The request is built here, before the wait, so edits made while saving do not change what is
    // sent.
    auto submitCall = m_load.run(
        u"OrderViewModel.submit"_s,
        [service = &m_service, editingId = m_origin.editingOrderId,
         request = buildRequest()]() -> QCoro::Task<CreatedOrder> {
            QCoro::Task<CreatedOrder> saveCall = editingId ? service->updateOrder(*editingId, request) : service->createOrder(request);
            co_return co_await std::move(saveCall);
        },
        LoadState::Busy::Quiet);
    const std::optional<CreatedOrder> created = co_await std::move(submitCall);
    if (!created)
        co_return;
    // Recorded before the message is sent, so a failed send still leaves the order marked as saved
    // and canSubmit() false.
    setCreated(*created);
    m_load.clearError();

    // The edited order's own conversation takes precedence over the one the form was opened from.
    std::optional<QString> target = m_editing && m_editing->conversationId ? m_editing->conversationId
                                                                           : m_origin.conversationId;
    if (!created->customerMessage || created->customerMessage->isEmpty() || !target)
        co_return;
    // The order is saved: a message that does not go out is a warning beside it, not a failure.
    auto sendCall = m_load.run(
        u"OrderViewModel.submit"_s,
        [service = &m_service, target = *target, text = *created->customerMessage, id = created->id] {
            return failureOf([service, target, text, id] { return service->sendOrderMessage(target, text, id); });
        },
        LoadState::Busy::Quiet);
    const std::optional<Failure> unsent = co_await std::move(sendCall);
    // Two checks: unsent is empty when the run gave no result, and the failure inside tests true
    // when the send went wrong.
    if (unsent && *unsent)
        setMessageWarning(u"Đơn đã lưu nhưng chưa gửi được tin nhắn cho khách: "_s + unsent->text());
}

} // namespace marovelle
