// The invoice form's screen side: the records it lists as plain maps, the buyer field by field, and the
// writes it makes by id or by typed text, each going through the model's own operations.

#include "invoiceviewmodel.h"

#include "formatting/format.h"
#include "formatting/localnumber.h"
#include "foundation/trimming.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

QVariantList InvoiceViewModel::channelEntries() const
{
    QVariantList entries;
    for (const MisaChannel& channel : m_channels)
        entries.append(QVariantMap{{u"id"_s, channel.id}, {u"name"_s, channel.name}});
    return entries;
}

void InvoiceViewModel::setChannelIdText(const QString& id)
{
    setChannelID(id.isEmpty() ? std::nullopt : std::optional(id));
}

QVariantList InvoiceViewModel::filteredItemEntries() const
{
    QVariantList entries;
    for (const MisaItem& item : filteredItems()) {
        entries.append(QVariantMap{{u"id"_s, item.id},
                                   {u"name"_s, item.name},
                                   {u"detail"_s, item.code.value_or(QString()) + u" · VAT "_s + vatRateText(item.vatRate) + u'%'},
                                   {u"price"_s, Format::money(item.price)}});
    }
    return entries;
}

bool InvoiceViewModel::noMatch() const
{
    return !trimSpacesAndTabs(m_itemSearch).isEmpty() && filteredItems().isEmpty();
}

void InvoiceViewModel::setBuyerKind(const QString& kind)
{
    const auto value = InvoiceBuyer::kindFrom(kind);
    if (!value)
        return;
    InvoiceBuyer buyer = m_buyer;
    buyer.type = *value;
    setBuyer(buyer);
}

void InvoiceViewModel::editBuyer(QString InvoiceBuyer::*field, const QString& text)
{
    InvoiceBuyer buyer = m_buyer;
    buyer.*field = text;
    setBuyer(buyer);
}

void InvoiceViewModel::setBuyerName(const QString& text) { editBuyer(&InvoiceBuyer::name, text); }
void InvoiceViewModel::setBuyerEmail(const QString& text) { editBuyer(&InvoiceBuyer::email, text); }
void InvoiceViewModel::setBuyerPhone(const QString& text) { editBuyer(&InvoiceBuyer::phone, text); }
void InvoiceViewModel::setBuyerIdCard(const QString& text) { editBuyer(&InvoiceBuyer::idCard, text); }
void InvoiceViewModel::setBuyerTaxId(const QString& text) { editBuyer(&InvoiceBuyer::taxId, text); }
void InvoiceViewModel::setBuyerCompanyName(const QString& text) { editBuyer(&InvoiceBuyer::companyName, text); }
void InvoiceViewModel::setBuyerAddress(const QString& text) { editBuyer(&InvoiceBuyer::address, text); }

void InvoiceViewModel::addItem(const QString& itemId)
{
    for (const MisaItem& item : std::as_const(m_items)) {
        if (item.id == itemId) {
            add(item);
            setItemSearch(QString());
            return;
        }
    }
}

void InvoiceViewModel::setUnitPriceText(const QString& lineId, const QString& text)
{
    if (const auto price = localnumber::parse(text))
        setUnitPrice(lineId, *price);
}

QString InvoiceViewModel::priceText(double price)
{
    return localnumber::text(price);
}

QString InvoiceViewModel::money(double amount)
{
    return Format::money(amount);
}

QString InvoiceViewModel::vatRateText(double rate)
{
    // 2^63: every double below it in magnitude truncates to a value that a 64-bit integer holds.
    constexpr double integerLimit = 9223372036854775808.0;
    if (std::isfinite(rate) && std::fabs(rate) < integerLimit)
        return QString::number(static_cast<qint64>(std::trunc(rate)));
    return QString::number(rate, 'g', QLocale::FloatingPointShortest);
}

} // namespace marovelle
