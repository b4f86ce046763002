/*
 * Turns the form's matching items into display rows and tells an unused search from one that found
 * nothing. The rows are rebuilt on each read, and the form's relayed signals say when to read
 * again.
 */
#include "invoicecatalogue.h"

#include "formatting/format.h"
#include "foundation/trimming.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InvoiceCatalogue::InvoiceCatalogue(InvoiceViewModel& form) : m_form(form)
{
    connect(&form, &InvoiceViewModel::itemSearchChanged, this, &InvoiceCatalogue::itemSearchChanged);
    connect(&form, &InvoiceViewModel::itemsChanged, this, &InvoiceCatalogue::itemsChanged);
    connect(&form, &InvoiceViewModel::filteredItemsChanged, this, &InvoiceCatalogue::filteredItemsChanged);
}

QVariantList InvoiceCatalogue::filteredItems() const
{
    QVariantList rows;
    for (const MisaItem& item : m_form.filteredItems()) {
        rows.append(QVariant::fromValue(InvoiceCatalogueRow{
            item.id, item.name,
            item.code.value_or(QString()) + u" · VAT "_s + InvoiceViewModel::vatRateText(item.vatRate) + u'%',
            Format::money(item.price)}));
    }
    return rows;
}

bool InvoiceCatalogue::noMatch() const
{
    // A search of only spaces is not a miss, although the form returns no matches for it either.
    return !trimSpacesAndTabs(m_form.itemSearch()).isEmpty() && m_form.filteredItems().isEmpty();
}

} // namespace marovelle
