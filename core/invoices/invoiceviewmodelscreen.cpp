// The invoice form's screen side: the channels and the result as values, and the writes it makes by id or by
// typed text, each going through the model's own operations.

#include "invoiceviewmodel.h"

#include "formatting/format.h"
#include "formatting/localnumber.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

QVariantList InvoiceViewModel::channelEntries() const
{
    QVariantList entries;
    for (const MisaChannel& channel : m_channels)
        entries.append(QVariant::fromValue(channel));
    return entries;
}

void InvoiceViewModel::setChannelIdText(const QString& id)
{
    setChannelId(id.isEmpty() ? std::nullopt : std::optional(id));
}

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

InvoiceOutcome InvoiceOutcome::of(const InvoiceResult& result)
{
    const auto& totals = result.invoice.totals;
    const bool hasTotal = totals && totals->total;
    return {result.duplicate.value_or(false), hasTotal, hasTotal ? *totals->total : 0,
            result.invoice.misaRefId.has_value(), result.invoice.misaRefId.value_or(QString())};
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
