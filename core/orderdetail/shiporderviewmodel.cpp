/*
 * Holds the delivery form of one order, fetches courier quotes for it and books the picked one.
 * loadQuotes() fills the list and picks its first quote, setPickedId() may change the pick, and
 * ship() sends just the order id and the quote id. Both requests use m_load, and canQuote() and
 * canShip() need it idle, so neither starts while the other is running. The address prefill runs
 * apart, in a cancellable scope of its own. The setters emit only on a real change.
 */
#include "shiporderviewmodel.h"

#include "api/apierror.h"
#include "foundation/error.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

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
    // With no options the id stays nullopt, and quotes are then requested without one.
    if (!m_options.isEmpty())
        m_optionId = m_options.first().id;
    // canQuote() and canShip() both read the busy state, so their bindings must be told whenever
    // it changes.
    connect(&m_load, &LoadState::busyChanged, this, [this] {
        Q_EMIT isBusyChanged();
        Q_EMIT canQuoteChanged();
        Q_EMIT canShipChanged();
    });
    connect(&m_load, &LoadState::errorChanged, this, &ShipOrderViewModel::errorMessageChanged);
}

ShipOrderViewModel::~ShipOrderViewModel() = default;

void ShipOrderViewModel::setAddress(const QString& address)
{
    if (m_address == address)
        return;
    // Taken before the edit, because only a switch between blank and filled matters: "" to "12 A"
    // announces canQuote, "12 A" to "12 AB" does not.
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

void ShipOrderViewModel::setOptionId(std::optional<QString> id)
{
    // The id is not looked up in m_options; an unknown one is kept and leaves selectedOption()
    // empty.
    if (m_optionId == id)
        return;
    m_optionId = std::move(id);
    Q_EMIT optionIdChanged();
}

std::optional<ShippingOption> ShipOrderViewModel::selectedOption() const
{
    for (const ShippingOption& option : m_options) {
        if (m_optionId && option.id == *m_optionId)
            return option;
    }
    return std::nullopt;
}

void ShipOrderViewModel::setPickedId(std::optional<QString> id)
{
    if (m_pickedId == id)
        return;
    const bool could = canShip();
    m_pickedId = std::move(id);
    Q_EMIT pickedIdChanged();
    if (could != canShip())
        Q_EMIT canShipChanged();
}

std::optional<ShippingQuote> ShipOrderViewModel::picked() const
{
    for (const ShippingQuote& quote : m_quotes.quotes()) {
        if (m_pickedId && quote.id == *m_pickedId)
            return quote;
    }
    return std::nullopt;
}

bool ShipOrderViewModel::canQuote() const
{
    return !m_address.trimmed().isEmpty() && !isBusy();
}

std::optional<double> ShipOrderViewModel::weightKg(const QString& text)
{
    // Read whole: a space or a unit around the number makes it no weight (QString::toDouble would skip
    // the spaces), and a non-finite value could not be sent at all.
    if (text.isEmpty() || text.trimmed() != text)
        return std::nullopt;
    QString number = text;
    // "1,5" becomes "1.5" and gives 1.5, while "1,234.5" becomes "1.234.5", fails to parse and
    // gives no weight.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // The finite check cannot be left to the comparison: NaN <= 0 is false, so NaN would pass as a
    // weight.
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

void ShipOrderViewModel::startPrefill()
{
    // Assigning destroys the previous scope, so a second start replaces a prefill that is still
    // running.
    m_prefillScope = std::make_unique<CancelScope>(m_scope.token());
    m_prefillScope->launch([this]() -> QCoro::Task<> { co_await prefillAddress(); });
}

void ShipOrderViewModel::stopPrefill()
{
    m_prefillScope.reset();
}

void ShipOrderViewModel::startLoadQuotes()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await loadQuotes(); });
}

void ShipOrderViewModel::startShip()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await ship(); });
}

QCoro::Task<> ShipOrderViewModel::prefillAddress()
{
    // The loader is an empty std::function by default, and calling one of those throws.
    if (!m_address.trimmed().isEmpty() || !m_addressLoader)
        co_return;
    const std::optional<QString> loaded = co_await m_addressLoader();
    if (!loaded || loaded->isEmpty())
        co_return;
    if (m_address.trimmed().isEmpty()) // the member may have typed one meanwhile
        setAddress(*loaded);
}

// An empty name or phone goes out as nullopt, and so does a weight that weightKg() cannot read: "2
// kg" is sent as no weight.
QCoro::Task<> ShipOrderViewModel::loadQuotes()
{
    if (!canQuote())
        co_return;
    m_load.clearError();
    // Everything is read before the request leaves: edits made while it runs belong to the next one.
    auto quotesCall = m_load.run(
        u"ShipOrderViewModel.loadQuotes"_s,
        [service = &m_service, id = m_order.id, optionId = m_optionId, address = m_address.trimmed(),
         name = m_name.isEmpty() ? std::nullopt : std::optional(m_name),
         phone = m_phone.isEmpty() ? std::nullopt : std::optional(m_phone),
         weight = weightKg(m_weight)]() { return service->shippingQuotes(id, optionId, address, name, phone, weight); });
    const std::optional<ShippingQuoteResult> reply = co_await std::move(quotesCall);
    // A failed request leaves the earlier quotes, provider and pick in place.
    if (!reply)
        co_return;
    // The list is replaced before the pick, so a listener to pickedIdChanged already finds the new
    // quote through picked().
    setQuotes(reply->quotes);
    setProviderName(reply->providerName);
    setPickedId(reply->quotes.isEmpty() ? std::nullopt : std::optional(reply->quotes.first().id));
    // An empty reply is still a successful call, so m_load has no failure to show and the message
    // is set here.
    if (reply->quotes.isEmpty())
        m_load.setError(u"Không có đơn vị giao hàng nào báo giá cho địa chỉ này."_s);
}

QCoro::Task<std::optional<OrderDetail>> ShipOrderViewModel::ship()
{
    if (!canShip())
        co_return std::nullopt;
    m_load.clearError();
    // Shared by the request lambda, which sets it, and this coroutine, which reads it once the
    // exception has become an empty result.
    auto stale = std::make_shared<bool>(false);
    auto shipCall = m_load.run(u"ShipOrderViewModel.ship"_s,
                               [service = &m_service, id = m_order.id, quoteId = *m_pickedId,
                                stale]() -> QCoro::Task<OrderDetail> {
                                   try {
                                       QCoro::Task<OrderDetail> bookingCall = service->ship(id, quoteId);
                                       co_return co_await std::move(bookingCall);
                                   } catch (const APIError& api) {
                                       // The courier no longer honours the quote: only fresh prices can go on.
                                       *stale = api.status() == 409
                                           && (api.message().contains(u"hiệu lực"_s)
                                               || api.message().contains(u"15 phút"_s));
                                       // Rethrown so that m_load still records the failure; the
                                       // catch only inspects it.
                                       throw;
                                   }
                               });
    const std::optional<OrderDetail> booked = co_await std::move(shipCall);
    if (!booked) {
        if (*stale) {
            // resetQuotes() would not do here, as it also clears the error that explains the
            // refusal. Other failures keep the quotes and the pick, so ship() can be called again.
            setQuotes({});
            setPickedId(std::nullopt);
        }
        co_return std::nullopt;
    }
    Q_EMIT shipped(*booked);
    co_return booked;
}

void ShipOrderViewModel::resetQuotes()
{
    setQuotes({});
    setPickedId(std::nullopt);
    m_load.clearError();
}

void ShipOrderViewModel::setQuotes(const QList<ShippingQuote>& quotes)
{
    const bool had = hasQuotes();
    m_quotes.setQuotes(quotes);
    // A non-empty list is announced even when the count stays the same, since its contents may
    // differ; only clearing an already empty list is silent.
    if (had != hasQuotes() || !quotes.isEmpty())
        Q_EMIT quotesChanged();
}

void ShipOrderViewModel::setProviderName(std::optional<QString> name)
{
    if (m_providerName == name)
        return;
    m_providerName = std::move(name);
    Q_EMIT providerNameChanged();
}

} // namespace marovelle
