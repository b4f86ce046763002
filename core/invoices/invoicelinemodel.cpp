/*
 * Serves one invoice line per row to the view, one value per role, and gives the names the view
 * knows the roles by. The amount is computed on each read and is not stored.
 */
#include "invoicelinemodel.h"

#include <cmath>

namespace marovelle {

QVariant InvoiceLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InvoiceLine& line = rows().at(index.row());
    switch (role) {
    case IdRole: return line.id;
    case CodeRole: return line.code;
    case NameRole: return line.name;
    case UnitRole: return line.unit;
    case QuantityRole: return line.quantity;
    case UnitPriceRole: return line.unitPrice;
    case VatRateRole: return line.vatRate;
    // Rounded as in the form's totals, so the shown amounts add up to the sale: 1.5 × 333 = 499.5
    // gives 500.
    case AmountRole: return std::round(line.quantity * line.unitPrice);
    default: return {};
    }
}

QHash<int, QByteArray> InvoiceLineModel::roleNames() const
{
    return {{IdRole, "lineId"},          {CodeRole, "code"},           {NameRole, "name"},
            {UnitRole, "unit"},          {QuantityRole, "quantity"},   {UnitPriceRole, "unitPrice"},
            {VatRateRole, "vatRate"},    {AmountRole, "amount"}};
}

} // namespace marovelle
