/*
 * Keeps the form's state and announces what depends on it. The constructor makes the section faces
 * and forwards the load states' signals as the form's own; each setter ignores an equal value,
 * stores a new one, then signals. A value that the totals or the submit check may depend on also
 * raises derivedChanged, after its own signal, so readers recompute from stored state. The start
 * methods only launch coroutines in m_load, and those report back through the same private
 * setters.
 */
#include "orderviewmodel.h"

#include "ordercart.h"
#include "ordercustomerchooser.h"
#include "orderoptionsform.h"
#include "orderproductsearch.h"
#include "ordersubmitstate.h"

#include "formatting/format.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

// The faces are made before m_searching and the other load states, which are declared after them.
// A face's constructor may therefore keep the reference to the form but must not read a busy flag
// or an error.
OrderViewModel::OrderViewModel(OrderService& service, const OrderStatusCatalog& catalog, Origin origin,
                               QObject* parent)
    : QObject(parent), m_service(service), m_catalog(catalog), m_origin(std::move(origin)),
      m_products(new OrderProductSearch(*this)), m_cartState(new OrderCart(*this)),
      m_customer(new OrderCustomerChooser(*this)), m_options(new OrderOptionsForm(*this)),
      m_submission(new OrderSubmitState(*this))
{
    // As children, the faces are deleted by the QObject base, after the form's own members are
    // gone, so their destructors must not read the form.
    for (QObject* face : std::initializer_list<QObject*>{m_products, m_cartState, m_customer, m_options, m_submission})
        face->setParent(this);
    // The options section rebuilds its rows only when the rows themselves change, never while a value is typed.
    connect(this, &OrderViewModel::orderTypeChanged, this, &OrderViewModel::refreshVisibleOptions);
    connect(this, &OrderViewModel::optionsChanged, this, &OrderViewModel::refreshVisibleOptions);
    // The result text has one notify signal for several inputs. A submit that starts or ends
    // reaches it in two steps: the busy change raises isSubmittingChanged, which raises
    // resultTextChanged.
    for (auto signal : {&OrderViewModel::createdChanged, &OrderViewModel::messageWarningChanged,
                        &OrderViewModel::editingChanged, &OrderViewModel::isSubmittingChanged})
        connect(this, signal, this, &OrderViewModel::resultTextChanged);
    connect(&m_searching, &LoadState::busyChanged, this, &OrderViewModel::isSearchingChanged);
    connect(&m_searchingCustomers, &LoadState::busyChanged, this, &OrderViewModel::isSearchingCustomersChanged);
    connect(&m_drafting, &LoadState::busyChanged, this, &OrderViewModel::isDraftingChanged);
    // Unlike the other busy flags, a running submit counts as an input of the derived values, so
    // both signals go out.
    connect(&m_submitting, &LoadState::busyChanged, this, [this] {
        Q_EMIT isSubmittingChanged();
        Q_EMIT derivedChanged();
    });
    connect(&m_loadingOrder, &LoadState::busyChanged, this, &OrderViewModel::isLoadingOrderChanged);
    // Errors stay apart by source: a failed or refused edit load goes to editBlocked, while errors
    // kept in m_load go to errorMessage.
    connect(&m_loadingOrder, &LoadState::errorChanged, this, &OrderViewModel::editBlockedChanged);
    connect(&m_load, &LoadState::errorChanged, this, &OrderViewModel::errorMessageChanged);
}

OrderViewModel::~OrderViewModel() = default;

// --- Screen-edited values --------------------------------------------------------------------------------

void OrderViewModel::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    // Storing the text starts no search; runSearch reads whatever is stored when it runs.
    m_search = search;
    Q_EMIT searchChanged();
}

void OrderViewModel::setDiscount(double discount)
{
    // A discount that cannot travel as a JSON number would only fail the save later.
    if (!std::isfinite(discount) || m_discount == discount)
        return;
    // A negative amount is stored all the same: total() leaves it out and discountProblem() names
    // it.
    m_discount = discount;
    Q_EMIT discountChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setNote(const QString& note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void OrderViewModel::setOrderType(std::optional<OrderType> type)
{
    if (m_orderType == type)
        return;
    m_orderType = type;
    // This signal runs refreshVisibleOptions directly, so the shown option rows are rebuilt before
    // derivedChanged goes out.
    Q_EMIT orderTypeChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setCustomerMode(CustomerMode mode)
{
    if (m_customerMode == mode)
        return;
    // Neither the selected customer nor the typed name, phone and email is cleared here, so they
    // outlast a switch of mode.
    m_customerMode = mode;
    Q_EMIT customerModeChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setCustomerQuery(const QString& query)
{
    if (m_customerQuery == query)
        return;
    m_customerQuery = query;
    Q_EMIT customerQueryChanged();
}

void OrderViewModel::setNewName(const QString& name)
{
    if (m_newName == name)
        return;
    m_newName = name;
    // Name, phone and email share this one signal, so a listener must read all three again.
    Q_EMIT newCustomerChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setNewPhone(const QString& phone)
{
    if (m_newPhone == phone)
        return;
    m_newPhone = phone;
    Q_EMIT newCustomerChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setNewEmail(const QString& email)
{
    if (m_newEmail == email)
        return;
    m_newEmail = email;
    Q_EMIT newCustomerChanged();
    Q_EMIT derivedChanged();
}

// --- Totals ----------------------------------------------------------------------------------------------

double OrderViewModel::subtotal() const
{
    double sum = 0;
    for (const CartLine& line : m_cart.lines())
        sum += line.lineTotal();
    return sum;
}

double OrderViewModel::total() const
{
    const double sub = subtotal();
    // Only a positive discount counts, and the result stops at 0. With lines of 120000, a discount
    // of 20000 gives 100000, one of -5000 leaves 120000, and one of 150000 gives 0.
    const double result = m_discount > 0 ? sub - m_discount : sub;
    return result > 0 ? result : 0;
}

std::optional<QString> OrderViewModel::discountProblem() const
{
    // Checked first, because m_discount still holds the last readable amount while the field's
    // text is unreadable, and the checks below would judge that older amount.
    if (m_discountUnreadable)
        return u"Giảm giá không hợp lệ"_s;
    if (m_discount < 0)
        return u"Giảm giá không được âm"_s;
    // An empty cart is let through, since any positive discount would exceed its subtotal of 0. An
    // equal amount passes too: 80000 off lines of 80000 is accepted with a total of 0, while 80001
    // is reported.
    if (m_cart.count() > 0 && m_discount > subtotal())
        return u"Giảm giá lớn hơn tiền hàng ("_s + Format::money(subtotal()) + u')';
    return std::nullopt;
}

// --- Invokables ------------------------------------------------------------------------------------------

void OrderViewModel::startSearch()
{
    // The bare this relies on m_load being the last member: its work ends before the members that
    // the coroutine uses are destroyed. The other start methods rest on the same order.
    m_load.launch([this]() -> QCoro::Task<> { co_await runSearch(); });
}

void OrderViewModel::startCustomerSearch()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await runCustomerSearch(); });
}

void OrderViewModel::startLoadOptionDefs()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await loadOptionDefs(); });
}

void OrderViewModel::startLoadForEdit()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await loadForEdit(); });
}

void OrderViewModel::startAIDraft(const QString& messageId)
{
    // The id is captured by value, since the caller's string may be gone before the coroutine
    // reads it.
    m_load.launch([this, messageId]() -> QCoro::Task<> { co_await applyAIDraft(messageId); });
}

void OrderViewModel::startSubmit()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await submit(); });
}

// --- Stored state ----------------------------------------------------------------------------------------

void OrderViewModel::setResults(QList<Product> results)
{
    if (m_results == results)
        return;
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void OrderViewModel::setCreated(std::optional<CreatedOrder> created)
{
    if (m_created == created)
        return;
    m_created = std::move(created);
    Q_EMIT createdChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setEditing(std::optional<OrderDetail> order)
{
    if (m_editing == order)
        return;
    // No derivedChanged here: the result text follows editingChanged through the constructor's
    // connection.
    m_editing = std::move(order);
    Q_EMIT editingChanged();
}

void OrderViewModel::setMessageWarning(std::optional<QString> warning)
{
    if (m_messageWarning == warning)
        return;
    m_messageWarning = std::move(warning);
    Q_EMIT messageWarningChanged();
}

void OrderViewModel::setOptionDefs(QList<OrderOptionDef> defs)
{
    if (m_optionDefs == defs)
        return;
    // Entered values are left as they are, even those whose key has no definition in the new list.
    m_optionDefs = std::move(defs);
    Q_EMIT optionsChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setOptionInputs(QMap<QString, OptionValue> inputs)
{
    if (m_optionInputs == inputs)
        return;
    // The whole map is replaced, so a caller changing one option must pass the others along.
    m_optionInputs = std::move(inputs);
    Q_EMIT optionsChanged();
    Q_EMIT derivedChanged();
}

void OrderViewModel::setCustomerResults(QList<OrderCustomer> results)
{
    if (m_customerResults == results)
        return;
    m_customerResults = std::move(results);
    Q_EMIT customerResultsChanged();
}

void OrderViewModel::setSelectedCustomer(std::optional<OrderCustomer> customer)
{
    if (m_selectedCustomer == customer)
        return;
    m_selectedCustomer = std::move(customer);
    Q_EMIT selectedCustomerChanged();
    Q_EMIT derivedChanged();
}

} // namespace marovelle
