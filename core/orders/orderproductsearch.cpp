/*
 * Presents the order form's search to the product picker: query edits go to the form, its signals
 * are relayed, and each product found is reduced to what a row shows. No search state is held
 * here.
 */
#include "orderproductsearch.h"

#include "orderviewmodel.h"

namespace marovelle {

OrderProductRow OrderProductRow::of(const Product& product)
{
    // The values fill the row's members by position, so they must follow the struct's declaration
    // order.
    return {product.id, product.name, product.price, OrderViewModel::productDetail(product),
            !product.toppings.isEmpty()};
}

OrderProductSearch::OrderProductSearch(OrderViewModel& form) : m_form(form)
{
    connect(&form, &OrderViewModel::searchChanged, this, &OrderProductSearch::queryChanged);
    connect(&form, &OrderViewModel::isSearchingChanged, this, &OrderProductSearch::isSearchingChanged);
    connect(&form, &OrderViewModel::resultsChanged, this, &OrderProductSearch::resultsChanged);
}

QString OrderProductSearch::query() const
{
    return m_form.search();
}

void OrderProductSearch::setQuery(const QString& query)
{
    m_form.setSearch(query);
}

bool OrderProductSearch::isSearching() const
{
    return m_form.isSearching();
}

QVariantList OrderProductSearch::results() const
{
    QVariantList out;
    for (const Product& product : m_form.results())
        out.append(QVariant::fromValue(OrderProductRow::of(product)));
    return out;
}

} // namespace marovelle
