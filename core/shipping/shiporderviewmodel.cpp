/*
 * Drives the booking of a delivery for one order: the form fields feed loadQuotes(), which stores
 * the quotes and picks the first, and ship() books the picked one and emits shipped(). Both
 * requests share the busy flag and the error message, and run in m_scope when begun through the
 * start methods. Setters emit only on a real change, and those that can affect canQuote() or
 * canShip() compare the answer before and after.
 */
#include "shiporderviewmodel.h"

#include "api/apierror.h"
#include "foundation/error.h"

#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

// The order parameter is moved from first, so name and phone are read from m_order, which must
// stay declared before them.
ShipOrderViewModel::ShipOrderViewModel(OrderDetail order, ShippingService& service, QList<ShippingOption> options,
                                       std::optional<QString> suggestedAddress, AddressLoader addressLoader,
                                       QObject* parent)
    : QObject(parent),
      m_order(std::move(order)),
      m_service(service),
      m_options(std::move(options)),
      m_addressLoader(std::move(addressLoader)),
      m_address(suggestedAddress.value_or(QString())),
      m_name(m_order.customerName.value_or(QString())),
      m_phone(m_order.customerPhone.value_or(QString()))
{
    // The first option is preselected; without options the id stays unset and quotes are requested
    // without one.
    if (!m_options.isEmpty())
        m_optionID = m_options.first().id;
}

ShipOrderViewModel::~ShipOrderViewModel() = default;

// With no request running, going from "" to "A" also emits canQuoteChanged, while "A" to "AB"
// emits addressChanged alone.
void ShipOrderViewModel::setAddress(const QString& address)
{
    if (m_address == address)
        return;
    const bool could = canQuote();
    m_address = address;
    Q_EMIT addressChanged();
    if (could != canQuote())
        Q_EMIT canQuoteChanged();
}

void ShipOrderViewModel::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void ShipOrderViewModel::setPhone(const QString& phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
}

void ShipOrderViewModel::setWeight(const QString& weight)
{
    if (m_weight == weight)
        return;
    m_weight = weight;
    Q_EMIT weightChanged();
}

QStringList ShipOrderViewModel::optionNames() const
{
    QStringList out;
    for (const ShippingOption& option : m_options)
        out.append(option.name);
    return out;
}

QStringList ShipOrderViewModel::optionIds() const
{
    QStringList out;
    for (const ShippingOption& option : m_options)
        out.append(option.id);
    return out;
}

void ShipOrderViewModel::setOptionID(std::optional<QString> id)
{
    if (m_optionID == id)
        return;
    m_optionID = std::move(id);
    Q_EMIT optionIdChanged();
}

std::optional<ShippingOption> ShipOrderViewModel::selectedOption() const
{
    for (const ShippingOption& option : m_options) {
        if (m_optionID && option.id == *m_optionID)
            return option;
    }
    return std::nullopt;
}

// The id is stored unchecked; picked() returns nothing when no current quote carries it.
void ShipOrderViewModel::setPickedID(std::optional<QString> id)
{
    if (m_pickedID == id)
        return;
    const bool could = canShip();
    m_pickedID = std::move(id);
    Q_EMIT pickedIdChanged();
    if (could != canShip())
        Q_EMIT canShipChanged();
}

std::optional<ShippingQuote> ShipOrderViewModel::picked() const
{
    for (const ShippingQuote& quote : m_quotes.quotes()) {
        if (m_pickedID && quote.id == *m_pickedID)
            return quote;
    }
    return std::nullopt;
}

bool ShipOrderViewModel::canQuote() const
{
    return !m_address.trimmed().isEmpty() && !m_isBusy;
}

std::optional<double> ShipOrderViewModel::weightKg(const QString& text)
{
    // Read whole: a space or a unit around the number makes it no weight (QString::toDouble would skip
    // the spaces), and a non-finite value could not be sent at all.
    if (text.isEmpty() || text.trimmed() != text)
        return std::nullopt;
    QString number = text;
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// The prefill gets a scope of its own, tied to m_scope's token, so that stopPrefill() can drop it
// without touching a quote or ship request.
void ShipOrderViewModel::startPrefill()
{
    m_prefillScope = std::make_unique<CancelScope>(m_scope.token());
    m_prefillScope->launch([this]() -> QCoro::Task<> { co_await prefillAddress(); });
}

void ShipOrderViewModel::stopPrefill()
{
    m_prefillScope.reset();
}

void ShipOrderViewModel::startLoadQuotes()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadQuotes(); });
}

void ShipOrderViewModel::startShip()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await ship(); });
}

// Goes through setAddress() so that canQuoteChanged follows a filled field; a missing loader or an
// empty result leaves the form as it is.
QCoro::Task<> ShipOrderViewModel::prefillAddress()
{
    if (!m_address.trimmed().isEmpty() || !m_addressLoader)
        co_return;
    const std::optional<QString> loaded = co_await m_addressLoader();
    if (!loaded || loaded->isEmpty())
        co_return;
    if (m_address.trimmed().isEmpty()) // the member may have typed one meanwhile
        setAddress(*loaded);
}

QCoro::Task<> ShipOrderViewModel::loadQuotes()
{
    if (!canQuote())
        co_return;
    // Nothing suspends between the check above and this line, so a second call finds the flag set
    // and ends at canQuote().
    setBusy(true);
    setErrorMessage(std::nullopt);
    // Everything is read before the request leaves: edits made while it runs belong to the next one.
    std::optional<QString> optionID = m_optionID;
    QString address = m_address.trimmed();
    std::optional<QString> name = m_name.isEmpty() ? std::nullopt : std::optional(m_name);
    std::optional<QString> phone = m_phone.isEmpty() ? std::nullopt : std::optional(m_phone);
    // An empty or unreadable weight does not stop the request; it is sent without a weight.
    const std::optional<double> weight = weightKg(m_weight);
    // Cancelled work may unwind after this object is destroyed, so the cancellation branch touches
    // members only while this pointer is still set.
    const QPointer<ShipOrderViewModel> self(this);
    try {
        const ShippingQuoteResult reply = co_await m_service.shippingQuotes(
            m_order.id, std::move(optionID), std::move(address), std::move(name), std::move(phone), weight);
        setQuotes(reply.quotes);
        setProviderName(reply.providerName);
        // The earlier pick belongs to the replaced list, so the choice moves to the new first
        // quote, or to none when the list is empty.
        setPickedID(reply.quotes.isEmpty() ? std::nullopt : std::optional(reply.quotes.first().id));
        if (reply.quotes.isEmpty())
            setErrorMessage(u"Không có đơn vị giao hàng nào báo giá cho địa chỉ này."_s);
        setBusy(false);
    } catch (const CancelledError&) {
        if (self)
            setBusy(false);
        throw;
    } catch (const std::exception& error) {
        // Quotes and pick from an earlier request stay in place; only the message changes.
        setErrorMessage(describeException(error));
        setBusy(false);
    }
}

QCoro::Task<std::optional<OrderDetail>> ShipOrderViewModel::ship()
{
    if (!canShip())
        co_return std::nullopt;
    setBusy(true);
    setErrorMessage(std::nullopt);
    // Copied before the request, so a later change of the pick cannot alter what is booked. The
    // dereference relies on canShip() being false without a pick.
    QString quoteID = *m_pickedID;
    const QPointer<ShipOrderViewModel> self(this);
    try {
        OrderDetail booked = co_await m_service.ship(m_order.id, std::move(quoteID));
        // Cleared before shipped() goes out, so its receivers already see the model idle.
        setBusy(false);
        Q_EMIT shipped(booked);
        co_return booked;
    } catch (const CancelledError&) {
        if (self)
            setBusy(false);
        throw;
    } catch (const std::exception& error) {
        setErrorMessage(describeException(error));
        // The courier no longer honours the quote: only fresh prices can go on.
        if (const auto* api = dynamic_cast<const APIError*>(&error); api && api->status() == 409
            && (api->message().contains(u"hiệu lực"_s) || api->message().contains(u"15 phút"_s))) {
            // Reached only for a 409 whose message holds one of the two phrases. After other
            // failures the quotes and the pick remain, so ship() can be tried again with them.
            setQuotes({});
            setPickedID(std::nullopt);
        }
        setBusy(false);
    }
    co_return std::nullopt;
}

// Clears the outcome of a quote request but leaves the address, name, phone, weight and option as
// entered.
void ShipOrderViewModel::resetQuotes()
{
    setQuotes({});
    setPickedID(std::nullopt);
    setErrorMessage(std::nullopt);
}

void ShipOrderViewModel::setQuotes(const QList<ShippingQuote>& quotes)
{
    const bool had = hasQuotes();
    m_quotes.setQuotes(quotes);
    // A non-empty list is announced each time, even when it replaces another; going from empty to
    // empty stays silent.
    if (had != hasQuotes() || !quotes.isEmpty())
        Q_EMIT quotesChanged();
}

void ShipOrderViewModel::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    // Sampled before the flag flips: with a blank address canQuote() is false on both sides, so
    // turning busy emits no canQuoteChanged.
    const bool couldQuote = canQuote();
    const bool couldShip = canShip();
    m_isBusy = busy;
    Q_EMIT isBusyChanged();
    if (couldQuote != canQuote())
        Q_EMIT canQuoteChanged();
    if (couldShip != canShip())
        Q_EMIT canShipChanged();
}

void ShipOrderViewModel::setProviderName(std::optional<QString> name)
{
    if (m_providerName == name)
        return;
    m_providerName = std::move(name);
    Q_EMIT providerNameChanged();
}

void ShipOrderViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace marovelle
